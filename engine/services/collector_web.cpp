// The collector upload in the browser (collector.h): the page keeps the queue in its local
// storage and sends it with fetch, and with sendBeacon as the page goes away; it tries again
// after the retry pause and whenever the browser says it is back online.
#include <emscripten/emscripten.h>

#include "engine/services/collector.h"

// The page's side: the queue in local storage, fetch, the beacon and the retries.
EM_JS(void, startCollector, (const char* address, int batchSize, int limit, int retryMs), {
    var c = Module.spearwoodCollector = {
        address: UTF8ToString(address), batchSize: Math.max(1, batchSize), limit: Math.max(1, limit),
        retryMs: Math.max(0, retryMs), key: 'spearwood-collector-queue', queue: [],
        sending: false, timer: 0
    };
    try { c.queue = JSON.parse(localStorage.getItem(c.key) || '[]').filter(function(e) { return typeof e === 'string'; }); }
    catch (e) { c.queue = []; }
    c.save = function() {
        if (c.queue.length > c.limit) {
            console.warn('[ANALYTICS] collector queue full: the ' + (c.queue.length - c.limit) + ' oldest events are dropped');
            c.queue.splice(0, c.queue.length - c.limit);
        }
        try { localStorage.setItem(c.key, JSON.stringify(c.queue)); } catch (e) {}
    };
    c.body = function(batch) {
        var first = {};
        try { first = JSON.parse(batch[0]); } catch (e) {}
        var id = (first.session || "") + '-' + (first.seq || 0);
        return '{"batch":' + JSON.stringify(id) + ',"events":[' + batch.join(',') + ']}';
    };
    c.later = function() {
        clearTimeout(c.timer);
        c.timer = setTimeout(c.kick, c.retryMs);
    };
    c.kick = function() {
        if (c.sending || !c.queue.length) return;
        var batch = c.queue.slice(0, c.batchSize);
        c.sending = true;
        fetch(c.address, {method: 'POST', body: c.body(batch), keepalive: true,
                          headers: {'Content-Type': 'application/json'}})
            .then(function(r) {
                c.sending = false;
                if (!r.ok) throw new Error('HTTP ' + r.status);
                c.queue.splice(0, batch.length);
                c.save();
                c.kick();
            })
            .catch(function(e) {
                c.sending = false;
                console.log('[ANALYTICS] collector not reached (' + e + '); ' + c.queue.length + ' events wait');
                c.later();
            });
    };
    // As the page goes away, a beacon takes what is left (a fetch may not finish).
    c.beacon = function() {
        if (c.sending || !c.queue.length || !navigator.sendBeacon) return;
        var batch = c.queue.slice(0, c.batchSize);
        var blob = new Blob([c.body(batch)], {type: 'text/plain;charset=UTF-8'});
        if (navigator.sendBeacon(c.address, blob)) { c.queue.splice(0, batch.length); c.save(); }
    };
    window.addEventListener('online', c.kick);
    window.addEventListener('pagehide', c.beacon);
    document.addEventListener('visibilitychange', function() { if (document.visibilityState === 'hidden') c.beacon(); });
    c.kick();
        });

namespace engine {

struct CollectorUpload::Worker {};

CollectorUpload::CollectorUpload(const CollectorSettings& s, const std::filesystem::path&)
    : worker_(std::make_unique<Worker>()) {
    startCollector(s.address.c_str(), s.batchSize, s.queueLimit, int(s.retrySeconds * 1000.0f));
}

CollectorUpload::~CollectorUpload() = default;

void CollectorUpload::send(const std::string& eventJson) {
    EM_ASM(
        {
            var c = Module.spearwoodCollector;
            c.queue.push(UTF8ToString($0));
            c.save();
            c.kick();
        },
        eventJson.c_str());
}

void CollectorUpload::retryNow() {
    EM_ASM({ Module.spearwoodCollector.kick(); });
}

void CollectorUpload::settle() {}

size_t CollectorUpload::queued() const {
    return size_t(EM_ASM_INT({ return Module.spearwoodCollector.queue.length; }));
}

}  // namespace engine
