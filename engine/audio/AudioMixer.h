#pragma once
// A mixer: a tree of groups under "Master", each with a volume in decibels, and named exposed
// parameters that game code sets (SetFloat("volume", -80) silences the group behind "volume").
// A source routed to a group is heard at the product of the linear gains of that group and all
// its ancestors, linear = 10^(dB/20); -80 dB and below is silence.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixerGroup {
public:
    const std::string& name() const { return name_; }
    const std::shared_ptr<AudioMixerGroup>& parent() const { return parent_; }
    float volumeDecibels() const { return decibels_; }
    // Clamped to -80 .. 20 dB; a value that is not a number is refused (logged, volume kept).
    void setVolumeDecibels(float decibels);
    // This group's gain times its ancestors' gains.
    float linearGain() const;

private:
    friend class AudioMixer;
    AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent)
        : name_(std::move(name)), parent_(std::move(parent)) {}
    std::string name_;
    std::shared_ptr<AudioMixerGroup> parent_;
    float decibels_ = 0.0f;
};

class AudioMixer {
public:
    static constexpr float kSilenceDecibels = -80.0f;
    static constexpr float kMaxDecibels = 20.0f;

    // A mixer with its "Master" group, whose volume is exposed as "volume".
    static std::shared_ptr<AudioMixer> Create(std::string name);

    const std::string& name() const { return name_; }
    const std::shared_ptr<AudioMixerGroup>& master() const { return groups_.front(); }
    // A new group under parent (the master when null or not of this mixer).
    std::shared_ptr<AudioMixerGroup> AddGroup(std::string name, const std::shared_ptr<AudioMixerGroup>& parent = nullptr);
    // The first group of that name, or null.
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name) const;
    const std::vector<std::shared_ptr<AudioMixerGroup>>& groups() const { return groups_; }

    // Exposes the group's volume under a name (replacing an earlier parameter of that name).
    void ExposeParameter(std::string name, const std::shared_ptr<AudioMixerGroup>& group);
    // Sets or reads an exposed volume in decibels; false (and a logged reason for SetFloat) when
    // no parameter has that name or the value is not a number.
    bool SetFloat(std::string_view name, float decibels);
    bool GetFloat(std::string_view name, float& decibels) const;

    // 10^(dB/20), and exactly 0 at -80 dB or below.
    static float DecibelsToLinear(float decibels);

private:
    explicit AudioMixer(std::string name);
    struct Parameter {
        std::string name;
        std::shared_ptr<AudioMixerGroup> group;
    };
    const Parameter* FindParameter(std::string_view name) const;

    std::string name_;
    std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
    std::vector<Parameter> parameters_;
};

}  // namespace engine
