#pragma once

#include <QtGlobal>

#include <algorithm>
#include <utility>
#include <vector>

namespace qdx {

// A bounded first-in first-out store: once `capacity` items are held, each new
// item takes the place of the oldest. Items are numbered from the first one
// ever pushed, so a number stays valid while its item is held (firstIndex() to
// endIndex() - 1); at(i) counts from the oldest held item instead. Memory is
// taken once, at the capacity, and pushing costs the same however full it is.
template<typename T>
class Ring
{
public:
    explicit Ring(qsizetype capacity = 1)
        : m_slots(std::size_t(std::max<qsizetype>(capacity, 1)))
    {}

    qsizetype capacity() const { return qsizetype(m_slots.size()); }
    qsizetype size() const { return qsizetype(std::min<qint64>(m_end - m_first, qint64(m_slots.size()))); }
    bool isEmpty() const { return m_end == m_first; }
    bool isFull() const { return size() == capacity(); }

    // Number of the oldest held item and one past the newest.
    qint64 firstIndex() const { return m_first; }
    qint64 endIndex() const { return m_end; }

    // Appends `item`; when full, the oldest item goes. Returns its number.
    qint64 push(T item)
    {
        if (m_end - m_first == capacity())
            ++m_first;
        m_slots[slot(m_end)] = std::move(item);
        return m_end++;
    }

    // The i-th held item, 0 the oldest.
    const T &at(qsizetype i) const { return m_slots[slot(m_first + i)]; }
    T &at(qsizetype i) { return m_slots[slot(m_first + i)]; }
    const T &back() const { return m_slots[slot(m_end - 1)]; }
    // The item numbered `index` (firstIndex() <= index < endIndex()).
    const T &byIndex(qint64 index) const { return m_slots[slot(index)]; }
    T &byIndex(qint64 index) { return m_slots[slot(index)]; }

    // Forgets every item; numbering goes on where it was.
    void clear() { m_first = m_end; }

    // A new capacity, keeping the newest items that fit.
    void setCapacity(qsizetype capacity)
    {
        capacity = std::max<qsizetype>(capacity, 1);
        if (capacity == this->capacity())
            return;
        const qsizetype keep = std::min(size(), capacity);
        std::vector<T> slots(static_cast<std::size_t>(capacity));
        const qint64 first = m_end - keep;
        for (qint64 i = first; i < m_end; ++i)
            slots[std::size_t(i % capacity)] = std::move(m_slots[slot(i)]);
        m_slots = std::move(slots);
        m_first = first;
    }

private:
    std::size_t slot(qint64 index) const { return std::size_t(index % qint64(m_slots.size())); }

    std::vector<T> m_slots;
    qint64 m_first = 0;
    qint64 m_end = 0;
};

} // namespace qdx
