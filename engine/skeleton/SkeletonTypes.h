#pragma once
// The skeletal animation module: its types and the {"skeleton": path} resource kind.

namespace engine {

class World;

void RegisterSkeletonTypes();
void InstallSkeleton(World& world);

}  // namespace engine
