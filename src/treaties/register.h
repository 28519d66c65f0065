#pragma once
// Plugs the treaty window into the main window's dispatch: the home page's "treaty" entry and the
// main ribbon's 1005 open it through `OpenTreaties`.
namespace treaties {

void registerFeatures();

} // namespace treaties
