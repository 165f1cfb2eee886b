#pragma once
// The axes the straight-line, parabola and growth windows keep between their
// openings. Each window builds its own from the profile when it is null; the
// teacher's settings editor frees all three (through the teacher-menu seam, filled
// when this library is linked) so that the next window takes the new profile.
#include <memory>

class t_assen;

extern std::unique_ptr<t_assen> LineAxes;
extern std::unique_ptr<t_assen> ParabolaAxes;
extern std::unique_ptr<t_assen> GrowthAxes;

void ReleaseTopicAxes();
