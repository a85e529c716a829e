// Mp4Atom, Mp4AtomList and Mp4Parser: a level-by-level walk over the box headers of an ISO base
// media file on a streamer, reading payloads only when asked.
#pragma once

#include <cstdint>

// Holds the state of a walk over nested boxes. An Mp4Atom describes one header, an Mp4AtomList
// tells which types have children and where these start, and Mp4Parser keeps one Mp4Atom per open
// level. Callers set a streamer, step with GetNextAtom or FindNextAtom, and pair each successful
// IntoAtom with an OutOfAtom. The streamer, the user list and the type tables are held by pointer
// and not owned, so they must outlive their use here.
class IStreamer;

class Mp4Atom {
public:
    Mp4Atom() { Reset(); }
    void Reset();
    void SetType(char const* type, bool extended);
    void SetData(unsigned long long size, bool large) {
        m_totalSize = size;
        m_large = large;
    }
    void SetFilePos(unsigned int position) { m_filePos = position; }
    char const* GetType() const { return m_type; }
    unsigned long long GetTotalSize() const { return m_totalSize; }
    // Gives 8, 16 with a 64-bit size, 24 with an extended type, or 32 with both.
    unsigned int GetHeaderSize() const { return (m_large ? 16u : 8u) + (m_extended ? 16u : 0u); }
    // Needs a total no smaller than the header, as the subtraction is unsigned; GetNextAtom hands
    // out no other box.
    unsigned long long GetDataSize() const { return m_totalSize - GetHeaderSize(); }
    unsigned int GetFilePos() const { return m_filePos; }
    bool IsExtendedType() const { return m_extended; }
    bool IsEmpty() const { return m_totalSize == 0; }
    void Print() const {}

private:
    // Room for a 16-byte extended type and its terminator.
    char m_type[17];
    bool m_extended;
    bool m_large;
    unsigned long long m_totalSize;
    unsigned int m_filePos;
};

class Mp4AtomList {
public:
    struct BoxTypeInfo {
        char const* type;
        unsigned int typeLength;
        unsigned int childOffset;
    };
    Mp4AtomList() = default;
    Mp4AtomList(BoxTypeInfo const* infos, unsigned int count) { SetBoxTypeInfo(infos, count); }
    void SetBoxTypeInfo(BoxTypeInfo const* infos, unsigned int count) {
        m_infos = infos;
        m_count = infos ? count : 0;
    }
    bool CheckValidAtom(Mp4Atom const& atom, unsigned int& childOffset) const;

private:
    BoxTypeInfo const* m_infos = nullptr;
    unsigned int m_count = 0;
};

extern Mp4AtomList::BoxTypeInfo const kDefaultMp4BoxTypes[13];

class Mp4Parser {
public:
    static constexpr int kLevels = 8;

    Mp4Parser();
    // Drops all levels, since they describe boxes of the previous stream, but does not rewind the
    // new one.
    void SetStreamer(IStreamer* streamer) {
        m_streamer = streamer;
        Reset();
    }
    void Reset();
    void ResetStreamer();
    IStreamer* GetStreamer() const { return m_streamer; }
    void SetUserAtomList(Mp4AtomList const* list) { m_user = list; }

    bool GetNextAtom(Mp4Atom& out);
    bool FindNextAtom(char const* type, Mp4Atom& out);
    bool CheckAtomHasChild(Mp4Atom const& atom, unsigned int& childOffset) const;
    bool IntoAtom(unsigned int extra);
    bool OutOfAtom();
    bool PushAtom();
    bool PopAtom();
    bool SetCurrentAtom(Mp4Atom const& atom);
    bool GetAtomData(Mp4Atom const& atom, void* buffer, unsigned int size, bool& truncated,
                     unsigned int skip);
    bool GetCurrentAtomData(void* buffer, unsigned int size, bool& truncated, unsigned int skip);
    int GetLevel() const { return m_top; }
    Mp4Atom const* GetCurrentAtom() const { return m_hasCurrent ? &m_stack[m_top] : nullptr; }

private:
    bool ReadExact(void* buffer, int count);
    unsigned long long StreamSize() const;

    IStreamer* m_streamer = nullptr;
    Mp4Atom m_stack[kLevels];
    // Index of the current level in m_stack; -1 until a first box is read or a level is pushed.
    int m_top = -1;
    // False on a level just opened, whose slot is still empty; GetNextAtom then starts from the
    // stream position.
    bool m_hasCurrent = false;
    Mp4AtomList m_default;
    Mp4AtomList const* m_user = nullptr;
};
