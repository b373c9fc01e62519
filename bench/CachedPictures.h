#pragma once
// The pictures of a question detail put into the image cache's memory beforehand, as for a question
// opened before, so that a benchmark of the screen never waits on a download.
#include <string>
#include <vector>

class TLQBModel;

namespace bench {

// Every address the screen shows gets a picture of its own: the question's pictures, the asker's and
// the repliers' portraits, each answer's first picture. The cache lives under a temporary data folder
// of this run (TILLORA_HOME), not the user's.
void cachePicturesOf(const TLQBModel& detail);
// A square picture of the given side in pixels under each address.
void cachePictures(const std::vector<std::string>& addresses, int side);

} // namespace bench
