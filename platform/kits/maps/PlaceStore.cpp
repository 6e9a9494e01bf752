// Place queries over SQLite.
#include "kits/maps/PlaceStore.h"

#include "foundation/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>

namespace {

// Owns one prepared statement and finalizes it on scope exit. A statement that failed to prepare
// is held as null, so callers test it before binding or stepping; finalizing null does nothing.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            LOG_WARN("place query cannot be prepared: {}", sqlite3_errmsg(db));
            stmt_ = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Text of column `i`, with SQL NULL read as an empty string. The copy is needed because SQLite's
// pointer dies on the next step, reset or finalize.
std::string column(sqlite3_stmt* s, int i) {
    const auto* t = sqlite3_column_text(s, i);
    return t ? reinterpret_cast<const char*>(t) : "";
}

// Reads by position, so each query passed here must select id, name, address, district, city,
// kind, lat, lon in that order. `distance` is left for the caller to set.
BMKPoiInfo readPlace(sqlite3_stmt* s) {
    BMKPoiInfo p;
    p.uid = std::to_string(sqlite3_column_int64(s, 0));
    p.name = column(s, 1);
    p.address = column(s, 2);
    p.district = column(s, 3);
    p.city = column(s, 4);
    p.kind = column(s, 5);
    p.pt = {sqlite3_column_double(s, 6), sqlite3_column_double(s, 7)};
    return p;
}

// Metres on a sphere; good enough to order places a few kilometres apart.
double roughMetres(CLLocationCoordinate2D a, CLLocationCoordinate2D b) {
    // Longitude shrinks with the cosine of the mean latitude: 0.01 degrees east is about 1112 m at
    // the equator but 556 m at latitude 60.
    const double k = M_PI / 180, lat = (a.latitude + b.latitude) / 2 * k;
    const double dx = (b.longitude - a.longitude) * k * std::cos(lat), dy = (b.latitude - a.latitude) * k;
    return 6371008.8 * std::sqrt(dx * dx + dy * dy);
}

} // namespace

std::unique_ptr<PlaceStore> PlaceStore::open(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        LOG_WARN("places {} cannot be opened; searches find nothing", path);
        // SQLite can hand back a handle even when opening fails, and it still has to be closed.
        sqlite3_close(db);
        return nullptr;
    }
    // Owning `db` before the probe means the early return closes it. `probe` is declared later, so
    // it is finalized first, as sqlite3_close needs.
    auto store = std::unique_ptr<PlaceStore>(new PlaceStore(db));
    // count(*) gives a row even for empty tables, so an empty database opens; a missing table or
    // join column fails at prepare.
    Statement probe(db, "SELECT count(*) FROM places_rtree r JOIN places p ON p.id = r.id");
    if (!probe || sqlite3_step(probe.get()) != SQLITE_ROW) {
        LOG_WARN("places {} is not a place database; searches find nothing", path);
        return nullptr;
    }
    return store;
}

PlaceStore::~PlaceStore() {
    sqlite3_close(db_);
}

std::vector<BMKPoiInfo> PlaceStore::nearest(CLLocationCoordinate2D point, std::size_t limit, double radius) const {
    std::vector<BMKPoiInfo> found;
    if (!CLLocationCoordinate2DIsValid(point) || limit == 0)
        return found;
    Statement q(db_, "SELECT p.id, p.name, p.address, p.district, p.city, p.kind, p.lat, p.lon "
                     "FROM places_rtree r JOIN places p ON p.id = r.id "
                     "WHERE r.minLat >= ?1 AND r.maxLat <= ?2 AND r.minLon >= ?3 AND r.maxLon <= ?4");
    if (!q)
        return found;
    // Widen the box from a small one until it holds enough places or reaches the radius.
    for (double reach = std::min(radius, 250.0);; reach = std::min(radius, reach * 2)) {
        const double dLat = reach / 111320.0;
        // The floor of 0.01 keeps the division finite near the poles.
        const double dLon = reach / (111320.0 * std::max(0.01, std::cos(point.latitude * M_PI / 180)));
        // A stepped statement must be reset before it accepts new bindings.
        sqlite3_reset(q.get());
        sqlite3_bind_double(q.get(), 1, point.latitude - dLat);
        sqlite3_bind_double(q.get(), 2, point.latitude + dLat);
        sqlite3_bind_double(q.get(), 3, point.longitude - dLon);
        sqlite3_bind_double(q.get(), 4, point.longitude + dLon);
        found.clear();
        while (sqlite3_step(q.get()) == SQLITE_ROW) {
            BMKPoiInfo p = readPlace(q.get());
            p.distance = roughMetres(point, p.pt);
            // The box's corners lie about 1.41 times `reach` away. With a reach of 250 m, a corner
            // place at 340 m would otherwise count towards `limit` while one at 300 m due north is
            // still outside the box.
            if (p.distance <= reach)
                found.push_back(std::move(p));
        }
        if (found.size() >= limit || reach >= radius)
            break;
    }
    const auto cut = std::min(limit, found.size());
    // Only the first `cut` places are put in order; the resize drops the rest.
    std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(cut), found.end(),
                      [](const BMKPoiInfo& a, const BMKPoiInfo& b) { return a.distance < b.distance; });
    found.resize(cut);
    return found;
}

std::vector<BMKPoiInfo> PlaceStore::keyword(const std::string& city, const std::string& key, std::size_t limit,
                                            std::size_t offset) const {
    std::vector<BMKPoiInfo> found;
    if (key.empty() || limit == 0)
        return found;
    // instr matches `key` literally and case-sensitively, so % and _ are ordinary characters. Name
    // matches sort before address-only ones, and the id breaks ties so that successive offsets
    // page consistently.
    Statement q(db_, "SELECT id, name, address, district, city, kind, lat, lon FROM places "
                     "WHERE city = ?1 AND (instr(name, ?2) > 0 OR instr(address, ?2) > 0) "
                     "ORDER BY instr(name, ?2) = 0, id LIMIT ?3 OFFSET ?4");
    if (!q)
        return found;
    sqlite3_bind_text(q.get(), 1, city.c_str(), static_cast<int>(city.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(q.get(), 2, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(q.get(), 3, static_cast<sqlite3_int64>(limit));
    sqlite3_bind_int64(q.get(), 4, static_cast<sqlite3_int64>(offset));
    while (sqlite3_step(q.get()) == SQLITE_ROW)
        found.push_back(readPlace(q.get()));
    return found;
}

std::string PlaceStore::cityName() const {
    Statement q(db_, "SELECT city FROM places LIMIT 1");
    if (q && sqlite3_step(q.get()) == SQLITE_ROW)
        return column(q.get(), 0);
    return "";
}
