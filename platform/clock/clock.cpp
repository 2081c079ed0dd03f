// The platform library's first translation unit; the services' sandboxes and fakes join it.
#include "platform/platform.h"
