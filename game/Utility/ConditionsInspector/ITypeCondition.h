/*
 * Interface through which condition checks read a current value of type T.
 */
#pragma once

namespace ZK_Conditions_Inspector_Game {

template <class T>
class ITypeCondition {
 public:
  virtual ~ITypeCondition() = default;
  virtual T ValueCondition() const = 0;
};

}  // namespace ZK_Conditions_Inspector_Game
