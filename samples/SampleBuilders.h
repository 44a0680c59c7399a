#pragma once
// The scene builders behind the sample list (samples/Sample.cpp); each makes its scene in the
// current world and returns its driver.
namespace Korvan::Samples {

class SampleBehaviour;

SampleBehaviour* BuildSplineFigureSample();
SampleBehaviour* BuildCurveMeshSample();
SampleBehaviour* BuildSplineTilingSample();
SampleBehaviour* BuildDotsSample();
SampleBehaviour* BuildTelescopicRodSample();
SampleBehaviour* BuildAimingLineSample();

}  // namespace Korvan::Samples
