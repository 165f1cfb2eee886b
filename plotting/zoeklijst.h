#pragma once
// Find-the-formula exercises: an exercise is a hidden formula with the axes it is
// shown on (tzoekfunctie); the exercise list (tzoeklijst) holds named categories,
// each with its exercises, and is stored as an ".SRC" file:
//   int32 version, byte header, int32 category count, then per category its name
//   (short string), int32 exercise count and per exercise a function record and an
//   axes record (read with the file's version).
#include <memory>
#include <vector>

#include <QByteArray>
#include <QString>

#include "formula/functie.h"
#include "plotting/axes.h"

class TStreamReader;
class TStreamWriter;
class Tformule;

class tzoekfunctie {
public:
    // An empty formula on y from -3 to 3 and x from -4 to 4, without variable names.
    static std::unique_ptr<tzoekfunctie> Create();
    // The function record and then the axes record, both of version LoadedFileVersion.
    // Throws StreamError on a short or damaged record.
    static std::unique_ptr<tzoekfunctie> CreateFromStream(TStreamReader& stream);
    static std::unique_ptr<tzoekfunctie> CreateCopy(const tzoekfunctie& source); // Done is not copied
    // Formula Text on the given bounds (vertical first), variables "x" and "y".
    static std::unique_ptr<tzoekfunctie> CreateFromFormula(const QString& text, const QString& yMinText,
        const QString& yMaxText, const QString& xMinText, const QString& xMaxText, Tformule* formule);
    void SaveToStream(TStreamWriter& stream) const;

    std::unique_ptr<tfunctie> Formula;
    std::unique_ptr<t_assen> Axes;
    bool Done = false; // found by the pupil; never stored

private:
    tzoekfunctie() = default;
};

class tzoeklijst {
public:
    using TExercises = std::vector<std::unique_ptr<tzoekfunctie>>;

    tzoeklijst() = default; // an empty list
    tzoeklijst(const tzoeklijst&) = delete;
    tzoeklijst& operator=(const tzoeklijst&) = delete;

    // Reads FileName when its name holds ".SRC" (in any case); any other file, an
    // older ".srh" file among them, gives an empty list. A file that cannot be
    // opened or is damaged gives an empty list too, and Ok (when given) false.
    static std::unique_ptr<tzoeklijst> CreateFromFile(const QString& fileName, bool* ok = nullptr);
    // The ".SRC" body downloaded from Url; a failed download or damaged body gives
    // an empty list.
    static std::unique_ptr<tzoeklijst> CreateFromURL(const QString& url, bool* ok = nullptr);
    // The ".SRC" layout from bytes; Ok false (and an empty list) when damaged.
    static std::unique_ptr<tzoeklijst> CreateFromBytes(const QByteArray& bytes, bool* ok = nullptr);
    // The built-in list: "Rechte" (12 exercises) and "Parabool" (7).
    static std::unique_ptr<tzoeklijst> CreateDefault(Tformule* formule);

    // Writes the ".SRC" file, replacing it atomically; false when it cannot be written.
    bool store(const QString& fileName) const;
    QByteArray ToBytes() const;
    // Reads the ".SRC" layout from the stream's position and appends its categories.
    // All or nothing: on a damaged or truncated body nothing is added and StreamError
    // is thrown.
    void loadrest(TStreamReader& stream);
    // Older ".srh" files are not read.
    void loadoud(TStreamReader&) {}
    // The number of exercises over all categories.
    int aantalfuncties() const;

    int Count() const { return static_cast<int>(categories_.size()); }
    const QString& Name(int index) const { return categories_.at(static_cast<size_t>(index)).name; }
    void SetName(int index, const QString& name) { categories_.at(static_cast<size_t>(index)).name = name; }
    TExercises& Exercises(int index) { return categories_.at(static_cast<size_t>(index)).exercises; }
    const TExercises& Exercises(int index) const { return categories_.at(static_cast<size_t>(index)).exercises; }
    // Appends a category (names need not be unique) and returns its index.
    int AddCategory(const QString& name);
    void DeleteCategory(int index);

private:
    struct Category {
        QString name;
        TExercises exercises;
    };
    std::vector<Category> categories_;
};
