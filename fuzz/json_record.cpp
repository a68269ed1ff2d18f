// JSON records: any text either reads (and what is then written reads back equal and writes the
// same text again) or is refused with a message. An absent optional value is written as its empty
// form and reads back engaged, so equality is checked from the first written form on.

#include "FuzzSupport.h"
#include "platform/system/JsonRecord.h"

namespace FuzzRecords {

enum class Rank : int { Low = 0, Mid = 2, High = 5 };
PLATFORM_ENUM_NAMES(Rank, {Rank::Low, "Low"}, {Rank::Mid, "Mid"}, {Rank::High, "High"})
enum class Traits : int { A = 1, B = 2, C = 8 };
// The named bits are 1, 2 and 8, which leaves a gap at 4: A with C is 9, while 4 matches no name.
PLATFORM_FLAG_NAMES(Traits, {Traits::A, "A"}, {Traits::B, "B"}, {Traits::C, "C"})
enum class Plain : uint8_t { X, Y };

struct Leaf {
    int Hp = 3;
    std::string Name = "leaf";
    std::optional<float> Weight;
    bool operator==(const Leaf&) const = default;
};
PLATFORM_JSON_RECORD(Leaf, Hp, Name, Weight)

struct Base {
    int64_t Id = 0;
    uint8_t Small = 1;
    bool operator==(const Base&) const = default;
};
PLATFORM_JSON_RECORD(Base, Id, Small)

struct Sample : Base {
    std::string Text = "t";
    bool Flag = false;
    float Ratio = 0.5f;
    double Wide = 1.0;
    unsigned Count = 0;
    Rank Level = Rank::Low;
    Traits Set = Traits::A;
    Plain Kind = Plain::X;
    std::vector<int> Numbers;
    std::vector<Leaf> Leaves;
    std::map<std::string, Leaf> Named;
    std::optional<std::vector<std::string>> Tags;
    std::shared_ptr<Leaf> Shared;
    Platform::Color Tint;
    glm::vec3 At{0.0f};
    Platform::Json Extra = nullptr;
    // Shared is compared by what it points to, since each read makes its own Leaf and the
    // pointers' own equality would compare addresses. The first half demands that both are null or
    // both are set, so the dereference is reached only when both are set.
    bool operator==(const Sample& o) const {
        const bool shared = (Shared == nullptr) == (o.Shared == nullptr) && (!Shared || *Shared == *o.Shared);
        // The cast selects Base's comparison of Id and Small; without it this operator would call
        // itself without end.
        return static_cast<const Base&>(*this) == o && Text == o.Text && Flag == o.Flag && Ratio == o.Ratio &&
               Wide == o.Wide && Count == o.Count && Level == o.Level && Set == o.Set && Kind == o.Kind &&
               Numbers == o.Numbers && Leaves == o.Leaves && Named == o.Named && Tags == o.Tags && shared &&
               Tint == o.Tint && At == o.At && Extra == o.Extra;
    }
};
// A new field belongs both in this list and in operator== above; left out of the comparison, a
// value lost between two reads would go unnoticed by the equality checks below.
PLATFORM_JSON_RECORD_DERIVED(Sample, Base, Text, Flag, Ratio, Wide, Count, Level, Set, Kind, Numbers, Leaves, Named, Tags,
                             Shared, Tint, At, Extra)

} // namespace FuzzRecords

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using FuzzRecords::Sample;
    Sample read;
    std::string error;
    if (!Platform::ReadRecord(Fuzz::Text(data, size), read, &error)) {
        Fuzz::Check(!error.empty(), "a refused record has a message");
        // Compared with a fresh Sample because read started as one: fields filled in before the
        // refusal must not remain.
        Fuzz::Check(read == Sample{}, "a refused read leaves the record as it was");
        return 0;
    }
    auto written = Platform::WriteRecord(read, false, &error);
    Fuzz::Check(written.has_value(), [&] { return "a record that was read can be written: " + error; });
    Sample again;
    Fuzz::Check(Platform::ReadRecord(*written, again, &error), [&] { return "a written record reads back: " + error + " in " + *written; });
    Fuzz::Check(Platform::WriteRecord(again) == written, [&] { return "writing is stable: " + *written; });
    // The comparison is with again, not read. If the input has no Tags, read.Tags is disengaged
    // but again.Tags is engaged and empty, so those two differ; third comes from the same text as
    // again and must match it.
    Sample third;
    Fuzz::Check(Platform::ReadRecord(*written, third, &error) && third == again, [&] { return "a written record reads back equal: " + *written; });
    return 0;
}
