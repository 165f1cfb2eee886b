#!/usr/bin/env python3
"""Writes the graph-document fixtures of this folder field by field, from the file
layout of each version, independently of the program's own writer.

    python3 make_fixtures.py          # rewrites the .grf files next to this script

Field forms: int32 little-endian; Extended as 10 bytes (x87 80-bit); short string as
int32 (length + 1, 0 for empty), the length byte and the characters; string list as
int32 count and short strings; PChar as int32 (length + 1, 0 for none), the bytes and a
NUL.
"""
import os
import struct
from fractions import Fraction

NO_VALUE = Fraction(10) ** 100


def i32(v):
    return struct.pack('<i', v)


def i16(v):
    return struct.pack('<h', v)


def byte(v):
    return struct.pack('<B', v)


def ext(v):
    """The 80-bit extended form of a number given as int, str or Fraction, rounded to
    the nearest (ties to even)."""
    f = Fraction(v)
    if f == 0:
        return bytes(10)
    sign = 0x8000 if f < 0 else 0
    f = abs(f)
    e = f.numerator.bit_length() - f.denominator.bit_length()
    while Fraction(2) ** e > f:
        e -= 1
    while Fraction(2) ** (e + 1) <= f:
        e += 1
    scaled = f / (Fraction(2) ** (e - 63))
    m = scaled.numerator // scaled.denominator
    rest = scaled - m
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and m % 2 == 1):
        m += 1
    if m == 1 << 64:
        m >>= 1
        e += 1
    return struct.pack('<QH', m, sign | (e + 16383))


def sstr(s):
    b = s.encode('cp1252')
    if not b:
        return i32(0)
    return i32(len(b) + 1) + byte(len(b)) + b


def slist(lines):
    return i32(len(lines)) + b''.join(sstr(s) for s in lines)


def pchar(b):
    if b is None:
        return i32(0)
    return i32(len(b) + 1) + b + b'\0'


# ---------------------------------------------------------------------------
# Edit trees: kind byte, child count, children, then a text node's text or a table
# point's values (and, from version 15, its texts).

def text_tree(text):
    """The tree of a typed formula: a list node holding one text node."""
    return byte(5) + i32(1) + byte(0) + i32(0) + sstr(text)


def table_tree(points, version):
    b = byte(5) + i32(1) + byte(8) + i32(len(points))
    for x, y in points:
        b += byte(9) + i32(0) + ext(x) + ext(y)
        if version >= 15:
            b += sstr(str(x)) + sstr(str(y))
    return b


# ---------------------------------------------------------------------------
# Defined-function record.

def param(version, value, step, low, high, begin):
    b = ext(value) + ext(step) + ext(low) + ext(high)
    if version >= 6:
        b += ext(begin)
    return b


def function(version, tree, name, *, constants=(), code=None, slider=True, params=(), graphs=1,
             dom_from=-NO_VALUE, dom_from_text='', dom_to=NO_VALUE, dom_to_text='', empty=False, value=0,
             plot_style=0, density=1, one_colour=True, points_only=False, visible=True, points_shown=True,
             whole=False, line_width=-1, colour=0x7FFFFFFF):
    b = i32(colour) + tree
    b += i32(len(constants)) + b''.join(ext(c) for c in constants)
    b += pchar(code)
    b += byte(1 if slider else 0)
    b += i32(len(params))
    for pname, p in params:
        b += sstr(pname) + param(version, *p)
    b += i32(graphs)
    b += ext(dom_from)
    if version >= 8:
        b += sstr(dom_from_text)
    b += ext(dom_to)
    if version >= 8:
        b += sstr(dom_to_text)
    b += byte(1 if empty else 0) + ext(value) + sstr(name)
    b += byte(plot_style) + byte(density) + byte(1 if one_colour else 0)
    if version >= 5:
        b += byte(1 if points_only else 0)
    if version >= 9:
        b += byte(1 if visible else 0)
    if version >= 10:
        b += byte(1 if points_shown else 0)
    if version >= 24:
        b += byte(1 if whole else 0)
    if version >= 27:
        b += i32(line_width)
    return b


def constant_function(version, text, value):
    """How versions up to 7 stored a bound: a function whose text is the bound."""
    return function(version, text_tree(text), '', value=value, empty=not text)


# ---------------------------------------------------------------------------
# Axes record.

def axes(version, *, bounds, names=('x', 'y'), units=('', ''), log=(False, False), scroll=False, square=False,
         user_ticks=None, pen_width=1, letter_size=0, grid=2, pi=(0, 0, 0, 0)):
    b = byte(1 if log[0] else 0) + byte(1 if log[1] else 0)
    for text, value in bounds:  # XMin, XMax, YMin, YMax
        if version >= 7:
            b += sstr(text) + ext(value)
        else:
            b += constant_function(version, text, value)
    b += sstr(names[0]) + sstr(names[1]) + ext(0) + ext(0) + sstr(units[0]) + sstr(units[1])
    if version >= 3:
        b += byte(1 if scroll else 0) + byte(1 if square else 0)
    if version >= 13:
        b += byte(1 if user_ticks else 0)
        if user_ticks:
            b += b''.join(ext(t) for t in user_ticks)
    elif version >= 11:
        b += i32(0)
    if version >= 17:
        b += i16(pen_width) + i16(letter_size)
    if version >= 20:
        b += i32(grid)
    if version >= 24:
        b += b''.join(i32(p) for p in pi)
    return b


# ---------------------------------------------------------------------------
# Curve and text-box records.

def curve(version, x, y, *, t_min=('0', 0), t_max=('6.28', Fraction('6.28')), slider=True, graphs=1,
          one_colour=True, line_width=-1):
    b = x + y
    for text, value in (t_min, t_max):
        if version >= 8:
            b += sstr(text) + ext(value)
        else:
            b += constant_function(version, text, value)
    if version >= 23:
        b += byte(1 if slider else 0) + i32(graphs) + byte(1 if one_colour else 0)
    if version >= 27:
        b += i32(line_width)
    return b


def font(name='Arial', style=0, height=-11, pitch=0, colour=0):
    return sstr(name) + i32(style) + i32(height) + i32(pitch) + i32(colour)


def text_box(version, lines, *, rel=(-5000, -2500), transparent=False, back=0xFFFFFF, world=(0, 0),
             relative=True, align=1, border_width=1, border_colour=0, box_font=None):
    b = slist(lines) if version >= 22 else sstr(lines[0] if lines else '')
    b += box_font or font()
    b += i32(rel[0]) + i32(rel[1]) + byte(1 if transparent else 0) + i32(back)
    b += ext(world[0]) + ext(world[1]) + byte(1 if relative else 0)
    b += i32(align) + i32(border_width) + i32(border_colour)
    return b


# ---------------------------------------------------------------------------
# Documents.

def header(version):
    return i32(version) + byte(0)


def old_bounds():
    return [('-1', -1), ('4', 4), ('', -10), ('', 10)]


def v1():
    """No kind bytes; three formula records and nothing after them."""
    v = 1
    b = header(v) + axes(v, bounds=old_bounds())
    b += i32(3)
    for text, name in (('2x+1', 'f'), ('x-3', 'g'), ('5', 'h')):
        b += function(v, text_tree(text), name)
    return b


def v2():
    """Kind bytes and the draw settings; a family of three graphs."""
    v = 2
    b = header(v) + axes(v, bounds=old_bounds(), names=('x', 'y'), units=('cm', 'kg'))
    b += i32(2)
    b += byte(1) + function(v, text_tree('2x+1'), 'f')
    b += byte(7) + function(v, text_tree('a*x'), 'g', slider=False, graphs=3,
                            params=[('a', (1, 1, -5, 5, None))])
    b += byte(1) + byte(2) + i32(7)  # PlotStyle, PointDensity, ReservedInt
    return b


def v11():
    """Trace mode; a hidden formula and a table whose points carry no texts."""
    v = 11
    b = header(v) + axes(v, bounds=[('0', 0), ('10', 10), ('-2', -2), ('30', 30)], scroll=True)
    b += i32(2)
    b += byte(1) + function(v, text_tree('x^2'), 'p', visible=False, dom_from=1, dom_from_text='1')
    b += byte(1) + function(v, table_tree([(1, 2), (Fraction(5, 2), 4), (4, -1)], v), 'T',
                            constants=[1, 2, Fraction(5, 2), 4, 4, -1, NO_VALUE], code=bytes([100, 204]),
                            slider=False, points_only=True)
    b += byte(0) + byte(1) + i32(-1) + i32(1)  # PlotStyle .. TraceContinuous
    return b


def v15():
    """Trace and animation settings and text boxes of one line."""
    v = 15
    b = header(v) + axes(v, bounds=[('-5', -5), ('5', 5), ('-4', -4), ('4', 4)], user_ticks=(1, 2, 0, 0))
    b += i32(1)
    b += byte(1) + function(v, text_tree('sin(x)'), 's')
    b += byte(3) + byte(0) + i32(-1) + i32(0)
    b += byte(1) + byte(1) + i32(4)  # TraceTogether, AnimateOneFunction, AnimationSpeed
    b += i32(2)
    b += text_box(v, ['Top'], box_font=font('Courier New', 1, -16, 2, 0x0000FF))
    b += text_box(v, ['Punt P'], rel=(0, 0), relative=False, world=(Fraction(3, 2), -2), align=0)
    return b


def v19():
    """The list window, line width and letter size; a curve of that version; the
    value-table fields with a step of 0."""
    v = 19
    b = header(v) + axes(v, bounds=[('-3', -3), ('3', 3), ('-3', -3), ('3', 3)], pen_width=2, letter_size=2)
    b += i32(2)
    b += byte(1) + function(v, text_tree('x'), 'A')
    b += byte(0) + curve(v, function(v, text_tree('cos(t)'), 'x'), function(v, text_tree('sin(t)'), 'y'))
    b += byte(0) + byte(1) + i32(-1) + i32(0)
    b += byte(0) + byte(0) + i32(2)
    b += i32(0)  # no text boxes
    b += byte(0) + byte(1) + i32(10) + i32(20) + i32(300) + i32(400)  # docked, shown, bounds
    b += i32(3)  # LineWidth
    b += i32(2)  # LetterSize
    b += byte(1) + ext(3) + ext(0) + i32(1)  # table panel, start, step 0, active item
    return b


def list_window_version(v, line_width=None):
    """Versions 16 and 17: the list-window fields arrive with 16, the line width with 17."""
    b = header(v) + axes(v, bounds=[('-3', -3), ('3', 3), ('-2', -2), ('2', 2)], pen_width=3)
    b += i32(1)
    b += byte(1) + function(v, text_tree('x'), 'A')
    b += byte(0) + byte(1) + i32(-1) + i32(0)
    b += byte(0) + byte(0) + i32(2)
    b += i32(0)  # no text boxes
    b += byte(0) + byte(1) + i32(7) + i32(8) + i32(200) + i32(300)  # not docked, shown, bounds
    if line_width is not None:
        b += i32(line_width)
    return b


def v16():
    return list_window_version(16)


def v17():
    return list_window_version(17, line_width=5)


def v18_short():
    """Version 18 ending right after the line width."""
    v = 18
    b = header(v) + axes(v, bounds=[('-3', -3), ('3', 3), ('-3', -3), ('3', 3)])
    b += i32(1)
    b += byte(1) + function(v, text_tree('x'), 'A')
    b += byte(0) + byte(1) + i32(-1) + i32(0)
    b += byte(0) + byte(0) + i32(2)
    b += i32(0)
    b += byte(1) + byte(1) + i32(0) + i32(0) + i32(0) + i32(0)
    b += i32(4)
    return b


# Code the compiler makes of "x" (the variable, end) and of a table function.
CODE_X = bytes([100])
CODE_TABLE = bytes([100, 204])


def v30():
    """The current layout with every kind of item and field; read and written again it
    gives these bytes."""
    v = 30
    b = header(v) + axes(v, bounds=[('-2', -2), ('6', 6), ('-1', -1), ('pi', Fraction('3.14159'))],
                         names=('x', 'y'), units=('m', 's'), log=(False, False), square=True,
                         user_ticks=(1, Fraction(1, 2), 0, 0), pen_width=2, letter_size=1, grid=1, pi=(2, 0, 1, 0))
    b += i32(3)
    b += byte(1) + function(v, text_tree('x'), 'f', code=CODE_X, colour=0x00FF00, line_width=3,
                            dom_from=-1, dom_from_text='-1', whole=True)
    b += byte(1) + function(v, table_tree([(0, 1), (2, 3)], v), 'T',
                            constants=[0, 1, 2, 3, NO_VALUE], code=CODE_TABLE, slider=False, points_only=False)
    b += byte(0) + curve(v, function(v, text_tree('cos(t)'), 'x', visible=True, colour=0x0000FF),
                         function(v, text_tree('sin(t)'), 'y'), t_min=('0', 0), t_max=('2', 2), slider=False,
                         graphs=4, one_colour=False, line_width=2)
    b += byte(1) + byte(2) + i32(-1) + i32(1)       # PlotStyle, PointDensity, ReservedInt, TraceContinuous
    b += byte(1) + byte(0) + i32(3)                 # TraceTogether, AnimateOneFunction, AnimationSpeed
    b += i32(1) + text_box(v, ['Eerste regel', 'Tweede'], border_width=2, border_colour=0x808080)
    b += byte(0) + byte(1) + i32(5) + i32(6) + i32(250) + i32(350)
    b += i32(2) + i32(1)                            # LineWidth, LetterSize
    b += byte(1) + ext(Fraction(-1, 2)) + ext(Fraction(1, 4)) + i32(2)
    return b


FIXTURES = {
    'version01.grf': v1,
    'version02.grf': v2,
    'version11.grf': v11,
    'version15.grf': v15,
    'version16.grf': v16,
    'version17.grf': v17,
    'version18_short.grf': v18_short,
    'version19.grf': v19,
    'version30.grf': v30,
}

if __name__ == '__main__':
    here = os.path.dirname(os.path.abspath(__file__))
    for name, make in FIXTURES.items():
        with open(os.path.join(here, name), 'wb') as f:
            f.write(make())
