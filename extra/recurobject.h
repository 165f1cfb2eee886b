#pragma once
// The sequences topic's document: definition lines such as "u(n)=0.3*u(n-1)+4" and
// "u(Nmin)=4" kept as the items of a graph document, their parsed form, the
// parameters, one display record per sequence, f(x), a curve and the axes. The terms
// live in the interpreter's SequenceTables: table s belongs to the sequence whose
// name-table entry has code 64 + s, so compiled code reads it with opcode 64 + s.
//
// Callers parse, collect the active parameters, start the terms and extend them:
//   ParseLines, CollectActiveParameters, StartTerms, ExtendTerms(100) when StartTerms
//   answered true.
//
// File ".disc": int32 version, the graph document body (no header byte), then the
// sequence fields (see ToBytes). Reading is all or nothing: a file that is refused or
// damaged gives no document, and the caller keeps the one it has.
#include <memory>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "formula/bytecode.h"
#include "formula/functie.h"
#include "plotting/functielijst.h"
#include "plotting/kromme.h"
#include "plotting/loadmessages.h"

class TStreamReader;
class TStreamWriter;
struct TFunDesc;

// LeftIndex of a recurrence line.
inline constexpr int GeneralIndex = -10000000;
// Codes 64..99 are the sequences'.
inline constexpr int MaxSequenceCount = 36;
// No term beyond this index is computed, whatever a window asks for.
inline constexpr int MaxTermIndex = 100000;

// The display record of one sequence.
class textrafun {
public:
    QString DisplayName;
    TColor DisplayColour = 0;
    bool ShowGraph = true;
    qint32 MarkerStyle = 1; // 0..6
    bool ConnectPoints = true;
    qint32 LineNumber = -1; // its recurrence line; not stored

    // Name, colour, marker style, show-graph byte, connect-points byte.
    static textrafun CreateFromStream(TStreamReader& stream);
    void WriteToStream(TStreamWriter& stream) const;
    static constexpr int MinRecordSize = 4 + 4 + 4 + 1 + 1;
};

// Display records kept across parses, by sequence name (case-insensitive).
class TDisplayMemory {
public:
    const textrafun* Find(const QString& name) const;
    void Put(const textrafun& record); // replaces a record of the same name
    void Clear() { records_.clear(); }
    int Count() const { return int(records_.size()); }

private:
    std::vector<textrafun> records_;
};

// One parsed definition line.
class trecurparam {
public:
    QString RightSide;
    QString SequenceName;
    qint32 SequenceNumber = -1;
    TCompiledCode Code; // code and constants of the right side
    QStringList ParameterNames;
    bool IsCorrect = true;
    bool IsEmptyLine = false;
    bool IsComment = false;
    bool IsRecurrence = false;
    qint32 LeftIndex = GeneralIndex;
    std::unique_ptr<tfunctie> EvalFunction;
    TFunDesc* NameEntry = nullptr; // owned by FunctionNames; valid until the next parse of any sequence document
    quint8 Opcode = 0;             // 64 + SequenceNumber on the line that registered the name
    textrafun* Display = nullptr;  // a recurrence line's record
};

// Reads one left side such as "u(n)", "u(Nmin)", "u(3)" or "u(Nmin+1)". Index is
// GeneralIndex for a recurrence line (the index is the index letter). The index
// expression compiles with the index letter and the minimum name as its variables.
bool ParseLeftSide(const QString& leftSide, const QString& indexLetter, QString& name, const QString& minimumName,
    int indexMinimum, int& index);

class trecurobject : public tfunctielijst {
public:
    // Axes with automatic vertical bounds, horizontal -5 to 25, names "n" and "y"; no
    // lines, IndexMinimum 0.
    static std::unique_ptr<trecurobject> Create();
    // "u(n)=0.3*u(n-1)+4", "u(Nmin)=4", IndexMinimum 1; not parsed.
    static std::unique_ptr<trecurobject> CreateDefault();
    // For editing: graph part, f(x), curve, parameters, display records and the
    // settings; nothing parsed or computed.
    static std::unique_ptr<trecurobject> CreateCopy(const trecurobject& source);

    // Read, parsed and computed; null when the file cannot be opened, is newer or is
    // damaged, after the one warning (ShowLoadMessage). FilePath and FileName come from
    // the path.
    static std::unique_ptr<trecurobject> CreateFromFile(const QString& path, TDocumentLoad* result = nullptr);
    // A download that fails gives the default document (prepared as a read one); a
    // downloaded body that is refused or damaged gives null after the warning.
    static std::unique_ptr<trecurobject> CreateFromUrl(const QString& url, TDocumentLoad* result = nullptr);
    // The bytes of a file, without any message; null unless Loaded.
    static std::unique_ptr<trecurobject> CreateFromBytes(const QByteArray& bytes, TDocumentLoad* result = nullptr);
    QByteArray ToBytes();
    // Atomic; on success FilePath := path and FileName := its file-name part. A
    // failure shows "Het bestand kan niet worden opgeslagen: " and the name, keeps the
    // old file and answers false.
    bool SaveToFile(const QString& path);

    ~trecurobject() override;

    // The definition lines are the document's items.
    int LineCount() const { return Count(); }
    tfunctie* Line(int i) const { return Function(i); }
    QString LineText(int i) const;

    // Parsing and terms.
    void ParseLines(const TParamList& parameterMemory, const TDisplayMemory& displayMemory,
        bool& lastLineNonEmpty);
    void ParseLines(const TParamList& parameterMemory, const TDisplayMemory& displayMemory);
    bool StartTerms();
    void ExtendTerms(int count);
    // What a document read from a file gets: CollectActiveParameters, ParseLines with
    // the active parameters and copies of the display records as memories,
    // StartTerms, and ExtendTerms(100) when that answered true.
    void Prepare();
    void CollectActiveParameters();
    void TakeParameterValues(const TParamList& source);
    void ComputeAutoYRange();

    QString IndexLetter() const { return IndexLetterIsT ? QStringLiteral("t") : QStringLiteral("n"); }
    QString MinimumName() const { return IndexLetter() + QStringLiteral("min"); }
    int SequenceCount() const { return int(DisplayRecords.size()); }
    // The display record of table s, or null.
    const textrafun* DisplayOfSequence(int s) const;
    // The table of display record d, or -1.
    int SequenceOfDisplay(int d) const;

    std::unique_ptr<tfunctie> ExtraFunction;
    std::unique_ptr<tkromme> Curve;
    TParamList Parameters;
    TParamList ActiveParameters;
    bool HasActiveParameters = false;
    std::vector<std::unique_ptr<trecurparam>> ParsedLines;
    bool SliderMode = true;
    qint32 GraphCount = 1;
    bool ParametersAllowed = false;
    std::vector<std::unique_ptr<textrafun>> DisplayRecords;
    qint32 ComputedUpTo = 0;
    bool ComputationComplete = false;
    Extended AutoYLow = NoValue, AutoYHigh = -NoValue;
    qint32 IndexMinimum = 0;
    bool IndexLetterIsT = false;
    bool PhaseConnectPoints = true;

private:
    trecurobject() = default;
    TDocumentLoad readFrom(TStreamReader& stream);
    void storeTerm(int sequence, int index, Extended value);
    bool evaluateLine(trecurparam& line, int index, Extended& value) const;
    bool findEvaluationOrder(int index);
    bool evaluateInOrder(int index);
    Extended parameterValue(const QString& name) const;

    std::vector<int> order_; // lines in the order that last worked
};

// The term of table `sequence` at `index`; none outside the table's Low..High.
std::optional<Extended> SequenceTerm(int sequence, qint64 index);

// The topic's document (null until first use) and the path of its ".disc" file.
extern std::unique_ptr<trecurobject> CurrentSequenceDocument;
