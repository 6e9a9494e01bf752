#include "MainMudule/MessageModule/Paint/IDMosaicBrush.h"
