// The table of embedded resources that the generator writes; the lookup code reads it.
#pragma once

#include "platform/embedded.h"

extern const EmbeddedResource qdEmbeddedTable[];
extern const size_t qdEmbeddedCount;
