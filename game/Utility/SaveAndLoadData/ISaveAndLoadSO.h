/*
 * Interface for a value of type T that can be read, saved, loaded and reset to a default.
 */
#pragma once

template <class T>
class ISaveAndLoadSO {
 public:
  virtual ~ISaveAndLoadSO() = default;
  virtual T Variable() const = 0;
  virtual void Save(T value) = 0;
  virtual void Load() = 0;
  virtual void ReturnDefault() = 0;
};
