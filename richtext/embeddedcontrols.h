#pragma once
// The control classes a document may embed. A document names each control by its
// class name; a reader creates only classes registered here, so a document can
// never bring in a kind of widget the program did not allow. The lesson controls
// (RegisterLessonControlClasses) are the ones lessons and assignments use.
#include <functional>
#include <utility>
#include <vector>

#include <QString>
#include <QStringList>
#include <QColor>
#include <QVariant>

class QWidget;

// The stored properties of one control, in a fixed order. Values are bool, int,
// QString, QStringList or QByteArray; a reader skips names it does not know.
class TControlProperties {
public:
    void Set(const QString& name, const QVariant& value);
    bool Has(const QString& name) const;
    QVariant Get(const QString& name, const QVariant& fallback = QVariant()) const;
    int Int(const QString& name, int fallback) const;
    bool Bool(const QString& name, bool fallback) const;
    QString Text(const QString& name, const QString& fallback = QString()) const;
    const std::vector<std::pair<QString, QVariant>>& Items() const { return m_items; }

private:
    std::vector<std::pair<QString, QVariant>> m_items;
};

struct TControlClass {
    QString name;
    std::function<QWidget*()> create;
    // The control's state as it is stored, and the reverse. Load runs on a new
    // control and must accept any values (it clamps what it cannot take).
    std::function<void(const QWidget*, TControlProperties&)> save;
    std::function<void(QWidget*, const TControlProperties&)> load;
};

// Registers (or replaces) a class; a class without a create function is removed.
void RegisterControlClass(const TControlClass& controlClass);
void UnregisterControlClass(const QString& name);
const TControlClass* FindControlClass(const QString& name);
QStringList RegisteredControlClasses();

// The seven classes that lesson pages may hold: "TLMDRadioButton", "TEdit",
// "TLMDSimpleLabel", "TMyComboBox", "TLMDCheckBox", "TBitBtn" and "TWavButton".
void RegisterLessonControlClasses();
// The edit box "TEdit" alone (the launcher's editors take no other controls).
void RegisterEditBoxControlClass();
extern const char* const LessonControlClassNames[7];

// The class name a widget was created under (set by the registry's create).
QString ControlClassOf(const QWidget* widget);

// Texts longer than this are cut when a control is read.
inline constexpr int MaxControlText = 64 * 1024;
inline constexpr int MaxControlItems = 1000;
inline constexpr int MaxControlSize = 4000; // width and height in pixels

// State that every embedded control keeps beside its widget state, so that it is
// stored as it was set: the colour (invalid: the widget's own) and the hint.
void SetControlColor(QWidget* widget, const QColor& colour);
QColor ControlColor(const QWidget* widget);
void SetControlHint(QWidget* widget, const QString& hint);
QString ControlHint(const QWidget* widget);
