// The prize record page lives with the withdrawal records (ATWithdrawRecordController.h).
#pragma once

#include "MainMudule/MineModule/ATWithdrawRecordController.h"
