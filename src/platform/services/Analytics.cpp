/*
 * Records named events in process-wide state and hands each to the installed backend. The list of
 * sent names and the two statics change together in Event and Clear, and the statics are also
 * published through reflection.
 */
#include "platform/services/Analytics.h"

#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ReflectionBuilder.h"

namespace ts::Analytics {

namespace {
std::unique_ptr<Backend>& Slot() {
  static std::unique_ptr<Backend> b = std::make_unique<OfflineBackend>();
  return b;
}
std::vector<std::string>& SentLog() {
  static std::vector<std::string> v;
  return v;
}
}  // namespace

void Install(std::unique_ptr<Backend> backend) {
  Slot() = backend ? std::move(backend) : std::make_unique<OfflineBackend>();
}
Backend& Current() { return *Slot(); }

// The event is recorded before it is sent, so it counts whatever the backend does with it.
void Event(const std::string& name) {
  SentLog().push_back(name);
  Record::lastEvent = name;
  ++Record::eventCount;
  LogInfo("analytics", "event " + name);
  Current().Send(name);
}

const std::vector<std::string>& Sent() { return SentLog(); }

// Resets only the shared record; the backend is not told and stays installed.
void Clear() {
  SentLog().clear();
  Record::lastEvent.clear();
  Record::eventCount = 0;
}

}  // namespace ts::Analytics

namespace ts {
using AnalyticsRecord = Analytics::Record;
TS_STATICS(Analytics) {
  c.Static("lastEvent", &AnalyticsRecord::lastEvent);
  c.Static("eventCount", &AnalyticsRecord::eventCount);
}
}  // namespace ts
