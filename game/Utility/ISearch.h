#pragma once

// A lookup by key, implemented by the list assets (levels, pictures).
template <class TKey, class TValue>
class ISearch {
 public:
  virtual ~ISearch() = default;
  virtual TValue Search(TKey keySearch) = 0;
};
