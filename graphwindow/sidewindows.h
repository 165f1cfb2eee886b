#pragma once
// What the graph window asks of its side windows: the list window and the vertical
// and horizontal value tables. They dock into the window's panels or float beside
// it. Their own units make them and fill the factories below; while a factory is
// empty the window opens no such side window.
#include <functional>

#include <QWidget>

#include "formula/extended.h"

class Ttekengrafiekform;

class TGraphListWindow : public QWidget {
public:
    using QWidget::QWidget;
    virtual void opversen() = 0; // refreshes the list from the document
    virtual bool TableShown() const = 0;
    virtual void ShowTable(bool shown) = 0; // the "Tabel" button and the table panel
    virtual Extended TableStart() const = 0;
    virtual Extended TableStep() const = 0;
    virtual void SetTableStartStep(Extended start, Extended step) = 0;
    virtual int SelectedRow() const = 0;
    virtual void SetSelectedRow(int row) = 0;
    virtual void RefillTable() = 0;
    // The active item changed: the table takes the settings of formulas or of curves.
    virtual void TakeItemSettings(bool curve) = 0;
};

class TGraphValueTable : public QWidget {
public:
    using QWidget::QWidget;
    virtual void Refill(bool resetStart) = 0;
    virtual int PreferredWidth() const = 0;
};

struct TGraphSideWindowFactories {
    std::function<TGraphListWindow*(Ttekengrafiekform* window)> List;
    std::function<TGraphValueTable*(Ttekengrafiekform* window)> VerticalTable;
    std::function<TGraphValueTable*(Ttekengrafiekform* window)> HorizontalTable;
};
TGraphSideWindowFactories& GraphSideWindowFactories();
