/*
 * Checks how a World stores services by type: lookup, replacement, one object under two types, and
 * the order of destruction. The test services append a tag to a vector when they are destroyed.
 * That vector is declared outside the World, so it can be read after the World has ended and shows
 * what was destroyed, how often and in what order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace engine;

namespace {

class Greeter {
 public:
  virtual ~Greeter() = default;
  virtual std::string Hello() = 0;
};

class LoudGreeter : public Greeter {
 public:
  // With a null vector the destructor records nothing; otherwise the vector must outlive the
  // service.
  explicit LoudGreeter(std::vector<std::string>* gone = nullptr, std::string tag = "loud")
      : gone_(gone), tag_(std::move(tag)) {}
  ~LoudGreeter() override {
    if (gone_) gone_->push_back(tag_);
  }
  std::string Hello() override { return "HELLO " + tag_; }

 private:
  std::vector<std::string>* gone_;
  std::string tag_;
};

class Counter {
 public:
  // Unlike LoudGreeter, this destructor uses the pointer unchecked, so a vector is required.
  explicit Counter(std::vector<std::string>* gone) : gone_(gone) {}
  ~Counter() { gone_->push_back("counter"); }
  int n = 0;

 private:
  std::vector<std::string>* gone_;
};

TEST(ServiceContext, ServicesAreKeyedByTheInterfaceTheyAreInstalledAs) {
  World world;
  // TryGet answers null for a missing service, where Get throws.
  EXPECT_EQ(world.TryGet<Greeter>(), nullptr);
  Greeter& g = world.Install<Greeter>(std::make_unique<LoudGreeter>());
  EXPECT_EQ(&world.Get<Greeter>(), &g);
  EXPECT_EQ(world.Get<Greeter>().Hello(), "HELLO loud");
  // The concrete type is not a key of its own.
  EXPECT_EQ(world.TryGet<LoudGreeter>(), nullptr);
}

TEST(ServiceContext, AMissingServiceIsALogicErrorNamingTheType) {
  World world;
  // Caught by hand instead of with EXPECT_THROW because the message is examined as well.
  try {
    world.Get<Greeter>();
    FAIL() << "no exception";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("Greeter"), std::string::npos) << e.what();
  }
  EXPECT_THROW(world.Install<Greeter>(nullptr), std::logic_error);
}

TEST(ServiceContext, InstallingAgainReplacesAndDestroysTheEarlierService) {
  std::vector<std::string> gone;
  World world;
  world.Install<Greeter>(std::make_unique<LoudGreeter>(&gone, "first"));
  world.Install<Greeter>(std::make_unique<LoudGreeter>(&gone, "second"));
  // Read while the World is still alive, so the entry comes from the replacement and not from
  // teardown.
  EXPECT_EQ(gone, std::vector<std::string>{"first"});
  EXPECT_EQ(world.Get<Greeter>().Hello(), "HELLO second");
}

// Greeter is its second base, so the interface sits at an offset inside the object.
class Badge {
 public:
  virtual ~Badge() = default;
  int number = 7;
};
class BadgedGreeter : public Badge, public LoudGreeter {
 public:
  using LoudGreeter::LoudGreeter;
};

TEST(ServiceContext, AServiceInstalledAgainAsAnInterfaceIsOneObjectDestroyedOnce) {
  std::vector<std::string> gone;
  World world;
  // InstallAs offers a service that is already installed under its concrete type; with none there
  // it throws.
  EXPECT_THROW((world.InstallAs<Greeter, BadgedGreeter>()), std::logic_error);
  BadgedGreeter& made = world.Install<BadgedGreeter>(std::make_unique<BadgedGreeter>(&gone, "both"));
  Greeter& as = world.InstallAs<Greeter, BadgedGreeter>();
  // Badge comes first in the object, so its Greeter part has another address than the whole. The
  // cast applies that offset, and the stored pointer must have it too.
  EXPECT_EQ(&as, static_cast<Greeter*>(&made));
  EXPECT_EQ(world.Get<Greeter>().Hello(), "HELLO both");
  EXPECT_EQ(world.Get<BadgedGreeter>().number, 7);
  // Replacing the concrete service leaves the interface's object alive...
  world.Install<BadgedGreeter>(std::make_unique<BadgedGreeter>(&gone, "next"));
  EXPECT_TRUE(gone.empty());
  EXPECT_EQ(world.Get<Greeter>().Hello(), "HELLO both");
  // ...until the interface is replaced too; then it goes, once.
  world.Install<Greeter>(std::make_unique<LoudGreeter>(&gone, "plain"));
  // "next" is missing from the list because it is still installed under BadgedGreeter.
  EXPECT_EQ(gone, std::vector<std::string>{"both"});
}

TEST(ServiceContext, EachWorldHasItsOwnServicesAndEndsThemLatestFirst) {
  std::vector<std::string> gone;
  {
    World a;
    a.Install<Counter>(std::make_unique<Counter>(&gone)).n = 3;
    a.Install<Greeter>(std::make_unique<LoudGreeter>(&gone));
    {
      World b;
      EXPECT_EQ(b.TryGet<Counter>(), nullptr);
      b.Install<Counter>(std::make_unique<Counter>(&gone));
      EXPECT_EQ(b.Get<Counter>().n, 0);
    }
    EXPECT_EQ(gone, std::vector<std::string>{"counter"});
    EXPECT_EQ(a.Get<Counter>().n, 3);
    // Empties the list so that the last check sees only what the end of world a adds.
    gone.clear();
  }
  // The Greeter was installed second and goes first, so a service can still rely on those
  // installed before it.
  EXPECT_EQ(gone, (std::vector<std::string>{"loud", "counter"}));
}

// A component may still reach a service while the world tears its objects down.
struct Farewell : Component {
  // Points outside the World, since the component no longer exists when the result is read.
  int* seen = nullptr;
  void OnDestroy() override { *seen = ++world().Get<Counter>().n; }
};

TEST(ServiceContext, ServicesOutliveTheWorldsObjects) {
  std::vector<std::string> gone;
  int seen = 0;
  {
    World world;
    world.Install<Counter>(std::make_unique<Counter>(&gone));
    world.CreateGameObject("a")->AddComponent<Farewell>()->seen = &seen;
    world.Step();
  }
  // The counter starts at 0 and OnDestroy raises it once, so 1 shows that the hook ran a single
  // time with the service still there.
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(gone, std::vector<std::string>{"counter"});
}

}  // namespace
