/*
 * Keeps three axes objects that outlive the topic windows, and hands their release function to the
 * teacher menu during static initialisation.
 */
#include "topics/topicaxes.h"

#include "plotting/axes.h"
#include "shell/teacher.h"

std::unique_ptr<t_assen> LineAxes;
std::unique_ptr<t_assen> ParabolaAxes;
std::unique_ptr<t_assen> GrowthAxes;

void ReleaseTopicAxes()
{
    LineAxes.reset();
    ParabolaAxes.reset();
    GrowthAxes.reset();
}

namespace {
const bool registered = [] {
    TeacherMenuSeam().releaseTopicAxes = ReleaseTopicAxes;
    return true;
}();
} // namespace
