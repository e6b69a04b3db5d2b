#pragma once
// A list that can take a new data source (it shows it after its next reload).

class IEnhancedScrollerDataContainer;

class IEnhancedScrollerNewList {
 public:
  virtual ~IEnhancedScrollerNewList() = default;
  virtual void NewList(IEnhancedScrollerDataContainer* scrollerDataContainer) = 0;
};
