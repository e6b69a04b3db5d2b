#pragma once
// Where written files become durable on their own (the desktop's disk), nothing is asked
// for. In a browser page the data folder is in memory, copied to IndexedDB only when
// asked: Request() copies it soon, once for any number of requests made meanwhile.

namespace engine {

struct DurableStorage {
  static void Request();
  // Whether files need the request at all (the page) or reach the disk by themselves.
  static bool needsRequests();
};

}  // namespace engine
