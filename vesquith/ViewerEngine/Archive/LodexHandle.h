// LodexHandle: a shared, atomically counted hold on a mounted archive; the last release
// unmounts it and gives its memory back to its pool.
#pragma once

namespace NUK {
namespace Lodex {
class Lodex;
}
}  // namespace NUK

class LodexHandle {
public:
    LodexHandle() = default;
    // The first hold on a newly mounted archive: a new count of 1.
    explicit LodexHandle(NUK::Lodex::Lodex* archive);
    LodexHandle(const LodexHandle& other);
    LodexHandle& operator=(const LodexHandle& other);
    ~LodexHandle() { Release(); }

    void Release();
    NUK::Lodex::Lodex* Get() const { return m_archive; }
    NUK::Lodex::Lodex* operator->() const { return m_archive; }
    bool IsEmpty() const { return m_archive == nullptr; }
    int UseCount() const;

private:
    friend class NUK::Lodex::Lodex;
    LodexHandle(NUK::Lodex::Lodex* archive, int* count);  // a further hold on a shared count

    NUK::Lodex::Lodex* m_archive = nullptr;
    int* m_count = nullptr;
};
