#pragma once
// What the players did in a run, watched frame by frame from outside the game: each mission played
// (its outcome, the round it ended in, the enemy cards shown, the credits and fame it brought) and,
// at the end, the save slots. The run's summary prints it (docs/playthrough.md).

#include <ostream>
#include <string>
#include <vector>

namespace App {

class PlayAccount {
public:
    struct Mission {
        int id = 0;
        std::string name;
        enum class Outcome { Unfinished, Won, Lost } outcome = Outcome::Unfinished;
        int round = 0;
        int enemyCards = 0;
        int credits = 0, fame = 0; // gained from its start to the last frame it was up
    };

    // Called after each frame.
    void Observe();
    const std::vector<Mission>& Missions() const { return _missions; }
    // Nothing when no mission was played; else the missions, their totals and the save slots.
    void Print(std::ostream& out) const;

private:
    std::vector<Mission> _missions;
    const void* _mission = nullptr; // the mission object being played
    const void* _record = nullptr;  // the game record whose counters are read
    int _won = 0, _lost = 0;
    int _fameAtStart = 0;
    bool _cardUp = false;
};

} // namespace App
