#pragma once
// Xiaomi's SDK and placements, the classes the network factories make.
#include "ads/xiaomi/AdSDK.h"
#include "ads/xiaomi/Banner.h"
#include "ads/xiaomi/FullScreenAds.h"
