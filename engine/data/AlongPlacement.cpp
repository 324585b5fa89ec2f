// Wobble engine — the short form of objects placed along a spline: one entry for a row across
// the road, a repeat along it, or both.
#include "engine/data/AlongPlacement.h"

#include <cmath>
#include <string_view>

#include "engine/core/JsonPointer.h"

namespace engine::data_detail {
namespace {

// Expands one JSON entry into a flat list of copies along a spline. ReadAlong makes a reader for a
// single call, and Read checks the keys, gathers the distances, then the offsets, and pairs every
// distance with every offset. Each value travels with the JSON pointer of the place it came from,
// so a later fault in a copy can still be traced to the text. The helpers return false once Fail
// has filled the shared LoadError, and their callers pass that false straight up, so the first
// fault ends the read.
constexpr std::string_view KEYS =
    "\"spline\", \"at\", \"from\", \"to\", \"every\", \"offset\", \"offsets\", \"numberFrom\"";
/// Large enough for any level's numbering, small enough that the names stay short.
constexpr long long MAX_NUMBER_FROM = 1'000'000;

class AlongReader {
public:
    AlongReader(const std::string& file, LoadError& error) : _file(file), _error(error) {}

    // Copies are appended only after every check has passed, so a failed read adds none, though
    // `spline` and `splinePointer` may already be set. Nothing in `out` is cleared first: pass a
    // fresh form, or old copies stay in front of the new ones.
    bool Read(const Json& along, const std::string& pointer, AlongForm& out) {
        if (!along.is_object())
            return Fail(pointer, "expected the placement along the spline (a JSON object with " +
                                     std::string(KEYS) + "), found " +
                                     std::string(DescribeJsonType(along)));
        // The accepted names are spelled out here and again in KEYS, which only feeds the
        // messages, so a new key has to go into both.
        for (const auto& [key, value] : along.items()) {
            if (IsCommentKey(key) || key == "spline" || key == "at" || key == "from" ||
                key == "to" || key == "every" || key == "offset" || key == "offsets" ||
                key == "numberFrom")
                continue;
            return Fail(JsonPointerAppend(pointer, key), "unknown key \"" + key +
                                                             "\" in a placement along the spline "
                                                             "(expected one of " +
                                                             std::string(KEYS) + ")");
        }
        auto spline = along.find("spline");
        out.splinePointer = JsonPointerAppend(pointer, "spline");
        // A missing key has no value to point at, so the error names the whole entry; a value of
        // the wrong type is reported at its own pointer.
        if (spline == along.end())
            return Fail(pointer, "expected \"spline\": the id of the spline in this document");
        if (!spline->is_string() || spline->get<std::string>().empty())
            return Fail(out.splinePointer, "expected the id of the spline in this document");
        out.spline = spline->get<std::string>();

        std::vector<std::pair<float, std::string>> distances;
        if (!ReadDistances(along, pointer, distances)) return false;
        std::vector<std::pair<glm::vec2, std::string>> offsets;
        if (!ReadOffsets(along, pointer, offsets)) return false;
        // Both lists are bounded on their own, but the product needs its own check: 40 distances
        // with 30 offsets pass separately and fail here as 1200. The earlier bounds also keep this
        // multiplication from overflowing.
        if (distances.size() * offsets.size() > MAX_ALONG_COPIES)
            return Fail(pointer, "this stands for " +
                                     std::to_string(distances.size() * offsets.size()) +
                                     " objects: expected at most " +
                                     std::to_string(MAX_ALONG_COPIES) + " from one entry");
        if (auto number = along.find("numberFrom"); number != along.end()) {
            // A number written as 5.0 is not an integer to the JSON library and is refused. The
            // type test has to come first, because get on a string or an object would throw.
            if (!number->is_number_integer() || number->get<long long>() < 0 ||
                number->get<long long>() > MAX_NUMBER_FROM)
                return Fail(JsonPointerAppend(pointer, "numberFrom"),
                            "expected the number of the first copy's name: a whole number from 0 "
                            "to " +
                                std::to_string(MAX_NUMBER_FROM));
            out.numberFrom = number->get<long long>();
        }
        // Distance is the outer loop, which fixes the order of the copies: distances 10 and 20
        // with offsets -2 and 2 give (10, -2), (10, 2), (20, -2), (20, 2).
        for (const auto& [distance, distancePointer] : distances)
            for (const auto& [offset, offsetPointer] : offsets)
                out.copies.push_back({distance, offset, distancePointer, offsetPointer});
        return true;
    }

private:
    // Returns false in every case so that a caller can report and leave in one statement.
    bool Fail(std::string pointer, std::string message) {
        _error = {_file, std::move(pointer), std::move(message)};
        return false;
    }

    // The float conversion is only a range test. The value is handed back as a double so that the
    // spacing arithmetic in ReadDistances keeps its precision until the final cast. `out` is
    // untouched on failure.
    bool Number(const Json& json, const std::string& pointer, std::string_view what, double& out) {
        float check = 0.0f;
        if (!json.is_number())
            return Fail(pointer, "expected a number for " + std::string(what) + ", found " +
                                     std::string(DescribeJsonType(json)));
        if (!ToFloat(json, check))
            return Fail(pointer, "expected a number within the range of a float (about ±3.4e38)");
        out = json.get<double>();
        return true;
    }

    /// `at` for one distance, or `from`, `to` and `every` for one every so many units.
    bool ReadDistances(const Json& along, const std::string& pointer,
                       std::vector<std::pair<float, std::string>>& out) {
        const bool at = along.contains("at");
        const bool from = along.contains("from");
        const bool to = along.contains("to");
        const bool every = along.contains("every");
        // One repeat key next to `at` is enough to refuse the entry; none of them is silently
        // ignored.
        if (at && (from || to || every))
            return Fail(JsonPointerAppend(pointer, "at"),
                        "expected either \"at\" (one distance) or \"from\", \"to\" and \"every\" "
                        "(a repeat), not both");
        if (at) {
            const std::string p = JsonPointerAppend(pointer, "at");
            double distance = 0.0;
            if (!Number(along["at"], p, "the distance along the spline", distance)) return false;
            out.emplace_back(static_cast<float>(distance), p);
            return true;
        }
        if (!from || !to || !every)
            return Fail(pointer,
                        "expected \"at\" (one distance) or all of \"from\", \"to\" and \"every\" "
                        "(an object every so many units from one distance to another)");
        const std::string fromPointer = JsonPointerAppend(pointer, "from");
        const std::string toPointer = JsonPointerAppend(pointer, "to");
        const std::string everyPointer = JsonPointerAppend(pointer, "every");
        double a = 0.0, b = 0.0, step = 0.0;
        // The tests run left to right and stop at the first bad value, so the error left behind
        // belongs to the earliest of the three.
        if (!Number(along["from"], fromPointer, "the first distance", a) ||
            !Number(along["to"], toPointer, "the last distance", b) ||
            !Number(along["every"], everyPointer, "the spacing", step))
            return false;
        // Has to come before the division by `step` below.
        if (!(step > 0.0)) return Fail(everyPointer, "expected a spacing above 0");
        // Equal ends are allowed: the span is then 0 and the repeat makes one copy.
        if (b < a) return Fail(toPointer, "expected a last distance at or beyond \"from\"");
        // A last copy that lands on `to` up to rounding is meant to be there: 42 to 48 every
        // 3 makes three.
        const double span = (b - a) / step;
        // Tested while still a double, because casting a huge span to an integer would be
        // undefined. From 0 to 1000 every 1 is a span of 1000, which would make 1001 copies, and
        // is refused; 0 to 999 makes exactly 1000.
        if (span >= static_cast<double>(MAX_ALONG_COPIES))
            return Fail(pointer, "this repeat stands for more than " +
                                     std::to_string(MAX_ALONG_COPIES) +
                                     " objects: expected at most that many from one entry");
        // The extra 1 counts the copy at `from`. In doubles 0.3 / 0.1 falls just under 3, so
        // without the tolerance a repeat from 0 to 0.3 every 0.1 would lose its fourth copy. A
        // real remainder is dropped: 10 to 19 every 4 has a span of 2.25 and gives 10, 14 and 18.
        const auto count = static_cast<std::size_t>(std::floor(span + 1e-6)) + 1;
        // Each distance is worked out from the start instead of adding `step` repeatedly, so
        // rounding errors do not pile up along the row.
        for (std::size_t i = 0; i < count; ++i)
            out.emplace_back(static_cast<float>(a + static_cast<double>(i) * step), fromPointer);
        return true;
    }

    // A bare number sets only the sideways part and leaves the height at 0, so 3 and [3, 0] mean
    // the same. An array of any length but two falls through to the error at the end.
    bool ReadOffset(const Json& json, const std::string& pointer, glm::vec2& out) {
        if (json.is_number()) {
            double x = 0.0;
            if (!Number(json, pointer, "the sideways offset", x)) return false;
            out = {static_cast<float>(x), 0.0f};
            return true;
        }
        if (json.is_array() && json.size() == 2) {
            double x = 0.0, y = 0.0;
            if (!Number(json[0], JsonPointerAppend(pointer, std::size_t{0}), "the sideways offset",
                        x) ||
                !Number(json[1], JsonPointerAppend(pointer, std::size_t{1}), "the height", y))
                return false;
            out = {static_cast<float>(x), static_cast<float>(y)};
            return true;
        }
        return Fail(pointer, "expected an offset: a number (sideways, + right) or [x, y], found " +
                                 std::string(DescribeJsonType(json)));
    }

    /// `offset` for one, `offsets` for a row across the road; neither means the centre line.
    bool ReadOffsets(const Json& along, const std::string& pointer,
                     std::vector<std::pair<glm::vec2, std::string>>& out) {
        const bool one = along.contains("offset");
        const bool row = along.contains("offsets");
        if (one && row)
            return Fail(JsonPointerAppend(pointer, "offsets"),
                        "expected either \"offset\" (one) or \"offsets\" (a row), not both");
        if (row) {
            const std::string p = JsonPointerAppend(pointer, "offsets");
            const Json& offsets = along["offsets"];
            // An empty row would multiply the distances by zero and make the entry vanish without
            // a word, so it is an error.
            if (!offsets.is_array() || offsets.empty())
                return Fail(p, "expected a row of offsets: a non-empty array, found " +
                                   std::string(DescribeJsonType(offsets)));
            // Checked before the elements are read, which bounds both the work and the product
            // taken in Read.
            if (offsets.size() > MAX_ALONG_COPIES)
                return Fail(p, "expected at most " + std::to_string(MAX_ALONG_COPIES) +
                                   " offsets in a row");
            for (std::size_t i = 0; i < offsets.size(); ++i) {
                const std::string element = JsonPointerAppend(p, i);
                glm::vec2 offset{0.0f};
                if (!ReadOffset(offsets[i], element, offset)) return false;
                out.emplace_back(offset, element);
            }
            return true;
        }
        glm::vec2 offset{0.0f};
        const std::string p = JsonPointerAppend(pointer, "offset");
        if (one && !ReadOffset(along["offset"], p, offset)) return false;
        // With neither key there is still one offset, (0, 0), so the pairing in Read yields a copy
        // per distance. Its pointer is then the entry itself, as there is no offset value to name.
        out.emplace_back(offset, one ? p : pointer);
        return true;
    }

    // Both members are references, so the file name and the error must outlive the reader;
    // ReadAlong keeps it only for the length of one expression.
    const std::string& _file;
    LoadError& _error;
};

}  // namespace

bool ReadAlong(const Json& along, const std::string& file, const std::string& pointer,
               AlongForm& out, LoadError& error) {
    return AlongReader(file, error).Read(along, pointer, out);
}

}  // namespace engine::data_detail
