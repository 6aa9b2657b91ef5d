// Runner paths of the platform services that a script drives:
//   clock.now       the local date and time, "YYYY-MM-DD HH:MM:SS"; writing it
//                   installs a manual clock standing at that moment
//   clock.advance   write a number of seconds to move a manual clock on (or back)
//   video.next      write "completed", "failed" or "unavailable": what the next
//                   rewarded video reports (queued in order); reads the queue
//   video.fallback  what a video reports once the queue is empty
//   video.shown     how many videos were asked for
//   video.service   "scripted" or "offline" (the countdown screen); writing swaps it
//   web.opened      the pages a headless run was asked to open (none is opened)
#pragma once

#include <string>

#include "platform/engine/Engine.h"

namespace ts::ServicePaths {

/// False when `path` is not one of these; else `ok` tells whether it worked.
bool Read(const std::string& path, json& out, std::string& err, bool& ok);
bool Write(const std::string& path, const json& value, std::string& err, bool& ok);

}  // namespace ts::ServicePaths
