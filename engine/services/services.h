#pragma once
// The whole services API: stand-ins for the phone SDKs the game talks to and what they share.
//
//   MainThreadQueue  work handed to the main thread from anywhere, run in the next frame
//   EventDelivery    how the stand-ins call their listeners: another thread, or a later frame
//   AdScreen         the full-screen ad in front of the game (house card or the page's host)
//   FirstAdSdk       banners, interstitials and rewarded ads by unit id
//   SecondAdSdk      placements by id, a listener, show and finish results
//   Analytics        the name-only and the parameter usage services; JSON lines, collector
//   CollectorUpload  batches of events to a collector, queued on disk while it is away
#include "engine/services/ad_load.h"
#include "engine/services/ad_screen.h"
#include "engine/services/analytics.h"
#include "engine/services/collector.h"
#include "engine/services/event_delivery.h"
#include "engine/services/first_ad_sdk.h"
#include "engine/services/house_ad_card.h"
#include "engine/services/main_thread_queue.h"
#include "engine/services/second_ad_sdk.h"
