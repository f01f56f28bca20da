#pragma once

// A row of a keyed data table: all a table needs from it is its key.
template <class TKey>
class GDRow {
 public:
  virtual ~GDRow() = default;
  virtual TKey key() const = 0;
};
