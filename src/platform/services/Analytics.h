// Analytics events by name, through an installable backend. The desktop build
// has no analytics SDK: the offline backend keeps the events in memory, and
// every event is also recorded here for tests and the runner
// (`Analytics.lastEvent`, `Analytics.eventCount`).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ts::Analytics {

class Backend {
 public:
  virtual ~Backend() = default;
  virtual void Send(const std::string& name) = 0;
};

/// Keeps what it is sent; nothing leaves the device.
class OfflineBackend : public Backend {
 public:
  std::vector<std::string> events;
  void Send(const std::string& name) override { events.push_back(name); }
};

/// Replaces the backend (nullptr: back to an offline one).
void Install(std::unique_ptr<Backend> backend);
Backend& Current();
void Event(const std::string& name);
/// Events sent so far in this process, oldest first.
const std::vector<std::string>& Sent();
void Clear();

/// What the runner reads.
struct Record {
  static inline std::string lastEvent;
  static inline int eventCount = 0;
};

}  // namespace ts::Analytics
