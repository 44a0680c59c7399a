#pragma once
// The entry scene "Main": the framework objects that live for the whole run.
namespace Korvan::Content {
void BuildMainScene();
}
