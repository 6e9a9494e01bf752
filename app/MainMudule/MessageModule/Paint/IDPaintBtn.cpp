#include "MainMudule/MessageModule/Paint/IDPaintBtn.h"
