#pragma once
// A designer-set pair of bounds with a float draw and an integer draw.

struct SCR_Range {
    float min = 0;
    float max = 0;

    SCR_Range() = default;
    SCR_Range(float minValue, float maxValue) : min(minValue), max(maxValue) {}

    // An integer in [round(min), round(max)): max itself never comes out, and equal ends give
    // that end. Halves round to the even neighbour (2.5 gives 2, 3.5 gives 4).
    int GetRandomAsInt() const;
    // A float in [min, max], both ends possible.
    float GetRandomAsFloat() const;
};
