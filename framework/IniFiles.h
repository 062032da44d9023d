// IniFiles: settings files of "[section]" headers and "key=value" lines.
//
// Sections and keys are matched without regard to the case of ASCII letters;
// sections, keys and lines keep the order of the file. A key is the text
// before the first "=" and its value everything after it (further "=" are
// part of the value), both without surrounding blanks. When a section header
// appears twice, the second one's lines join the first section; when a key
// appears twice in a section, the first one is read and written. Comment lines
// (";"), blank lines and other lines are kept as they are when the file is
// written back.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>
#include "Classes.h"

DECLARE_EXCEPTION(EIniFileException, Exception);

// The parsed lines of an ini file, shared by TMemIniFile and TIniFile. The
// lines of a text read by SetText are views into the one copy of that text
// the content keeps, and the lines of all sections lie in one array, section
// after section (reading a file makes no block of memory per line or per
// section); a line or section added or changed later holds its own text,
// replaced at each write, so rewriting a key again and again does not grow
// the content.
class TIniContent {
public:
    TIniContent() = default;
    // The lines point into the content's own text.
    TIniContent(const TIniContent &) = delete;
    TIniContent &operator=(const TIniContent &) = delete;

    void Clear();
    void SetText(String Text);
    void SetLines(TStrings *Lines);
    // Every line, comments and blank lines included.
    void GetLines(TStrings *Lines) const;
    String Text() const;

    // The value of the key (valid until the content changes), nothing when
    // the key is missing.
    std::optional<std::string_view> Find(const String &Section, const String &Ident) const;
    void Write(const String &Section, const String &Ident, const String &Value);
    bool SectionExists(const String &Section) const;
    void Sections(TStrings *Strings) const;
    void Keys(const String &Section, TStrings *Strings) const;
    void Values(const String &Section, TStrings *Strings) const;
    // Visit(section, key, value) for each key of each section once (its first
    // line), sections and keys in file order, names as written. The views are
    // valid until the content changes.
    template <typename F> void ForEachValue(F &&Visit) const
    {
        for (const Section &s : sections_)
            for (size_t i = s.begin; i < s.end; ++i)
                if (lines_[i].first)
                    Visit(s.name, lines_[i].key, lines_[i].value);
    }
    void EraseSection(const String &Section);
    void DeleteKey(const String &Section, const String &Ident);

private:
    struct Line {
        bool isKey = false;
        bool first = false; // the first line of its key in the section
        std::uint32_t section = 0; // while a text is read: the line's section
        std::uint64_t mark = 0; // keys only: see KeyMark
        std::string_view key;   // keys only
        std::string_view value; // keys only
        std::string_view raw;   // other lines
        // The text of a line written after the read (key and value one after
        // the other); the views of a line that was read point into text_.
        std::unique_ptr<char[]> own;
    };
    struct Section {
        std::string_view name;
        std::unique_ptr<char[]> ownName; // a section added after the read
        size_t begin = 0, end = 0; // its lines: lines_[begin, end)
        // Marks and places of the first lines of the keys, in the order of
        // the marks: made when a key is first looked up in a section too
        // large to search line by line (a file read whole, a skin's options
        // say, asks for the keys of a few of its sections), dropped when the
        // lines change.
        mutable std::vector<std::pair<std::uint64_t, size_t>> index;
        mutable bool indexed = false;
        // After its lines changed: marks the first line of each key.
        void Reindex(std::span<Line> Lines);
        // The place among its Lines of the first line of Key (of mark Mark),
        // or Lines.size().
        size_t IndexOf(std::span<const Line> Lines, std::string_view Key, std::uint64_t Mark) const;
    };
    std::span<Line> LinesOf(const Section &S) { return {lines_.data() + S.begin, S.end - S.begin}; }
    std::span<const Line> LinesOf(const Section &S) const
    {
        return {lines_.data() + S.begin, S.end - S.begin};
    }
    // New goes to place At of lines_, a line of S (At in [S.begin, S.end]).
    void InsertLine(Section &S, size_t At, Line &&New);
    // After Delta lines came into S (or went, when negative): the later
    // sections' lines moved by as many places.
    void Resized(Section &S, std::ptrdiff_t Delta);
    Section *FindSection(std::string_view Name);
    const Section *FindSection(std::string_view Name) const;
    // A new section at the end (or the existing one of that name).
    Section &AddSection(const String &Name);
    Section &AddSectionForParse(std::string_view Name);
    // The sections by their names in any case: places in sections_ (plus
    // one; 0 is a free slot) in a table of a power of two slots, found by
    // a hash of the name in capitals.
    void IndexSection(size_t At);
    void ReindexSections();
    // Adds one line of the text being parsed, text_[Begin, End), to the
    // section at Current (npos: before the first section); Continued is set
    // when it goes to a section before the last one.
    void ParseLine(size_t Begin, size_t End, size_t &Current, bool &Continued);
    // Each key of Section once (its first line), as "key" or "key=value".
    void ListKeys(const String &Section, TStrings *Strings, bool WithValues) const;

    String text_; // the text read by SetText, which the lines read point into
    std::vector<Line> preamble_; // lines before the first section
    std::vector<Line> lines_;    // the lines of the sections, in their order
    std::vector<Section> sections_;
    std::vector<std::uint32_t> sectionSlots_;
};

// Reading and writing typed values on top of a store of strings.
class TCustomIniFile : public TObject {
public:
    DECLARE_CLASSNAME(TCustomIniFile)
    explicit TCustomIniFile(const String &FileName) : fileName_(FileName) {}
    const String &FileName() const { return fileName_; }

    virtual String ReadString(const String &Section, const String &Ident, const String &Default) = 0;
    virtual void WriteString(const String &Section, const String &Ident, const String &Value) = 0;
    // Each of these clears Strings first; names come in file order.
    virtual void ReadSections(TStrings *Strings) = 0;
    virtual void ReadSection(const String &Section, TStrings *Strings) = 0;
    // "key=value" lines.
    virtual void ReadSectionValues(const String &Section, TStrings *Strings) = 0;
    virtual void EraseSection(const String &Section) = 0;
    virtual void DeleteKey(const String &Section, const String &Ident) = 0;
    virtual void UpdateFile() = 0;
    virtual bool SectionExists(const String &Section);
    virtual bool ValueExists(const String &Section, const String &Ident);
    // Visit(section, key, value) for every key of every section once, as
    // ReadSections, ReadSection and ReadString give them, in file order. The
    // views are valid during the call.
    using TValueVisitor =
        std::function<void(std::string_view Section, std::string_view Ident, std::string_view Value)>;
    virtual void ForEachValue(const TValueVisitor &Visit);

    // Decimal, or hexadecimal after "0x", "0X" or "$"; Default for a missing,
    // empty or malformed value.
    int ReadInteger(const String &Section, const String &Ident, int Default);
    void WriteInteger(const String &Section, const String &Ident, int Value);
    // A number (non-zero is true) or "true"/"false"; Default otherwise.
    bool ReadBool(const String &Section, const String &Ident, bool Default);
    // Writes "1" or "0".
    void WriteBool(const String &Section, const String &Ident, bool Value);
    // Written with a "." so the file reads the same in every locale; read
    // with a "." or, failing that, the user's decimal separator.
    double ReadFloat(const String &Section, const String &Ident, double Default);
    void WriteFloat(const String &Section, const String &Ident, double Value);

protected:
    String fileName_;
};

// The whole file held in memory: reads and writes touch only memory, and
// UpdateFile saves. An empty file name makes an object that is filled with
// SetStrings and never saved.
class TMemIniFile : public TCustomIniFile {
public:
    DECLARE_CLASSNAME(TMemIniFile)
    // Loads the file when it exists (a missing file is an empty one).
    explicit TMemIniFile(const String &FileName);

    String ReadString(const String &Section, const String &Ident, const String &Default) override;
    void WriteString(const String &Section, const String &Ident, const String &Value) override;
    void ReadSections(TStrings *Strings) override;
    void ReadSection(const String &Section, TStrings *Strings) override;
    void ReadSectionValues(const String &Section, TStrings *Strings) override;
    void EraseSection(const String &Section) override;
    void DeleteKey(const String &Section, const String &Ident) override;
    bool SectionExists(const String &Section) override;
    bool ValueExists(const String &Section, const String &Ident) override;
    void ForEachValue(const TValueVisitor &Visit) override;
    // Writes every line to FileName (nothing when the name is empty).
    // Raises EFCreateError when the file cannot be written.
    void UpdateFile() override;

    void Clear();
    void GetStrings(TStrings *List) const;
    void SetStrings(TStrings *List);
    // The whole file as one text (as SetStrings with its lines).
    void SetText(String Text);
    // Points the object at another file, loading it when Reload is true.
    void Rename(const String &FileName, bool Reload);

private:
    TIniContent content_;
};

// Reads from and writes through to the file: every read sees the file as it
// is on disk (it is parsed again when it has changed), and every write saves
// it at once. Parsing and matching are those of TMemIniFile.
class TIniFile : public TCustomIniFile {
public:
    DECLARE_CLASSNAME(TIniFile)
    explicit TIniFile(const String &FileName);

    String ReadString(const String &Section, const String &Ident, const String &Default) override;
    // Raises EIniFileException "Unable to write to <file>" when the file
    // cannot be written.
    void WriteString(const String &Section, const String &Ident, const String &Value) override;
    void ReadSections(TStrings *Strings) override;
    void ReadSection(const String &Section, TStrings *Strings) override;
    void ReadSectionValues(const String &Section, TStrings *Strings) override;
    void EraseSection(const String &Section) override;
    void DeleteKey(const String &Section, const String &Ident) override;
    bool SectionExists(const String &Section) override;
    bool ValueExists(const String &Section, const String &Ident) override;
    // Everything is written already.
    void UpdateFile() override {}

private:
    void Refresh();
    void Save();
    TIniContent content_;
};
