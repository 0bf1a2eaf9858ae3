#include "model/import_sink.h"

namespace qb {

ImportSink::~ImportSink() = default;

}  // namespace qb
