#ifndef CEF_SRC_ENGINE_DROPPED_DATA_H_
#define CEF_SRC_ENGINE_DROPPED_DATA_H_

#include <objidl.h>

#include "src/drag_data_impl.h"

namespace engine {

// What another program drags (an OLE data object): its Unicode text, its
// link (the shell's URL format) and its files (CF_HDROP).
DragContents ReadDroppedData(IDataObject* data);

}  // namespace engine

#endif  // CEF_SRC_ENGINE_DROPPED_DATA_H_
