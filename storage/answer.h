#pragma once

// The user's answer to a yes/no question ("Áno"/"Nie").
enum class Answer {
    Yes,
    No,
    // The question's dialog was closed without either answer.
    Dismissed,
    // A question in the window gave way to another before it was answered.
    NotAnswered,
};
