#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace engine {

// Values by key within a budget of entries and bytes: a value put in past either limit lets go
// of those used longest ago (never the one just put in). Every look-up that finds a value makes
// it the most recently used. For caches that a long run would otherwise fill with every picture
// and text it ever showed. Once StartPeriod has been called, a value used in the current period
// or the one before is not let go either: what one frame shows may then exceed the budget, and
// the budget need only cover what is kept for later, never what would be decoded again each frame.
template <class Value> class LruCache {
public:
    LruCache(std::size_t maxEntries, std::size_t maxBytes) : _maxEntries(maxEntries), _maxBytes(maxBytes) {}

    // The value under key, or null.
    const Value* Find(const std::string& key) {
        const auto it = _index.find(key);
        if (it == _index.end()) {
            return nullptr;
        }
        _order.splice(_order.begin(), _order, it->second);
        it->second->used = _period;
        return &it->second->value;
    }
    void Put(std::string key, Value value, std::size_t bytes) {
        Erase(key);
        _order.push_front({key, std::move(value), bytes, _period});
        _index.emplace(std::move(key), _order.begin());
        _bytes += bytes;
        const auto over = [this] { return _order.size() > _maxEntries || _bytes > _maxBytes; };
        for (auto it = std::prev(_order.end()); over() && it != _order.begin();) {
            const auto older = it--;
            if (_period == 0 || older->used + 1 < _period) {
                _bytes -= older->bytes;
                _index.erase(older->key);
                _order.erase(older);
            }
        }
    }
    // Begins the next period (a frame): values used in this one are kept through the next.
    void StartPeriod() { ++_period; }
    void Clear() {
        _order.clear();
        _index.clear();
        _bytes = 0;
    }
    std::size_t Size() const { return _order.size(); }
    std::size_t Bytes() const { return _bytes; }

private:
    struct Entry {
        std::string key;
        Value value;
        std::size_t bytes = 0;
        std::uint64_t used = 0; // the period it was last put in or found
    };
    void Erase(const std::string& key) {
        const auto it = _index.find(key);
        if (it != _index.end()) {
            _bytes -= it->second->bytes;
            _order.erase(it->second);
            _index.erase(it);
        }
    }

    std::size_t _maxEntries;
    std::size_t _maxBytes;
    std::size_t _bytes = 0;
    std::uint64_t _period = 0; // 0: no periods, only the budget
    std::list<Entry> _order;   // most recently used first
    std::unordered_map<std::string, typename std::list<Entry>::iterator> _index;
};

} // namespace engine
