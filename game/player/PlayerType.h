#pragma once

// The kind of character the simple controller moves; both move the same way.
enum class PlayerType {
    Humanoid = 0,
    Flying = 1,
};
