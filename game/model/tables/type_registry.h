#pragma once
// A registry of type records built from a data table: a vector of owned
// records whose position is the record's registry index.
#include <memory>
#include <vector>

template <class T>
class CZVTypeRegistry {
 public:
  int GetCount() const { return static_cast<int>(m_records.size()); }

  // The record at a registry index, null out of range.
  const T* GetAt(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return m_records[static_cast<size_t>(index)].get();
  }

  // Registry index of the first record with the id, -1.
  int FindIndexById(int id) const {
    for (size_t i = 0; i < m_records.size(); ++i)
      if (m_records[i] && m_records[i]->id == id) return static_cast<int>(i);
    return -1;
  }

  // First record with the id, null.
  const T* FindById(int id) const { return GetAt(FindIndexById(id)); }

  void Clear() { m_records.clear(); }

  // Stores a record in the next position and returns its index.
  int Append(std::unique_ptr<T> record) {
    m_records.push_back(std::move(record));
    return GetCount() - 1;
  }

 private:
  std::vector<std::unique_ptr<T>> m_records;
};
