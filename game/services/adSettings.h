#pragma once
// The settings of the ads and the usage statistics, from the scene data: the scheduler's
// rotation, both networks' ids, the stand-in SDKs' delays and fill rates, the house card and
// the collector. No id lives in the code.
#include <string>
#include <vector>

#include "engine/services/ad_screen.h"
#include "engine/services/collector.h"
#include "engine/services/first_ad_sdk.h"
#include "engine/services/second_ad_sdk.h"

namespace game {

struct adsSchedulerSettings {
    std::vector<int> ListAds;  // AdsType values in rotation order
    int interAdIndex = 0;
    int rewardAdIndex = 0;
    bool fixNetworkAInters = false;
    bool fixNetworkAReward = false;
    int count_show = 0;
    int showIntersFailedCount = 0;
    bool checkIntersFailed = false;
};

struct adsNetworkASettings {
    std::string iosBannerID, iosInterstitialID, iosRewardedID;
    std::string androidBannerID, androidInterstitialID, androidRewardedID;
    bool test = false;
    engine::FirstAdSdkSettings sdk;
};

struct adsNetworkBSettings {
    std::string gameIdIOS, gameIdAndroid;
    bool testMode = false;
    std::string rewardID;  // placement ids
    std::string intersID;
    engine::SecondAdSdkSettings sdk;
};

struct adSettings {
    adsSchedulerSettings scheduler;
    adsNetworkASettings networkA;
    adsNetworkBSettings networkB;
    engine::HouseAdSettings houseAd;
};

struct analyticsSettings {
    engine::CollectorSettings collector;  // no address: nothing leaves the device
};

}  // namespace game
