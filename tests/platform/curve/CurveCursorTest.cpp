// The cursor and the components that follow it.
#include <gmock/gmock.h>

#include "platform/curve/CurveRotateByCursor.h"
#include "platform/curve/CurveTranslateByCursor.h"
#include "platform/engine/Exception.h"
#include "tests/support/TestWorld.h"

namespace Korvan::Curves {
namespace {

using Engine::Quaternion;
using Engine::Vector3;

// Places a cursor on a curve by distance or by ratio and checks the world position and direction
// it reports, directly and through the components that move and turn another object. The fixture's
// curve has two straight sections of length 4, first along x and then along z, so its total length
// is 8. Followers act during a frame, so each change to the cursor or to an offset needs a frame
// before the object is checked.
class CurveCursorTest : public Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        curveEntity = Engine::Entity::Create("Curve");
        cursor = CurveCursor::AddTo(*curveEntity);
        // Adding the cursor also provides the curve on the same entity, so no separate step
        // creates it.
        Curve* curve = curveEntity->GetComponent<Curve>();
        curve->AddPoint(CurvePoint({0, 0, 0}));
        curve->AddPoint(CurvePoint({4, 0, 0}));
        curve->AddPoint(CurvePoint({4, 0, 4}));
        mover = Engine::Entity::Create("Mover");
    }
    Engine::Entity* curveEntity = nullptr;
    CurveCursor* cursor = nullptr;
    Engine::Entity* mover = nullptr;
};

TEST_F(CurveCursorTest, RatioMapsOntoTheCurveLength) {
    cursor->SetDistanceRatio(0.25f);
    EXPECT_FLOAT_EQ(cursor->Distance(), 2);
    EXPECT_EQ(cursor->PositionWorld(), Vector3(2, 0, 0));
    EXPECT_EQ(cursor->TangentWorld(), Vector3(1, 0, 0));
    // 6 of 8 gives the ratio 0.75.
    cursor->SetDistance(6);
    EXPECT_FLOAT_EQ(cursor->DistanceRatio(), 0.75f);
    // Ratios outside 0 to 1 are clamped to the nearer end, whereas a NaN is refused with an
    // exception.
    cursor->SetDistanceRatio(1.5f);
    EXPECT_FLOAT_EQ(cursor->DistanceRatio(), 1);
    cursor->SetDistanceRatio(-2);
    EXPECT_FLOAT_EQ(cursor->DistanceRatio(), 0);
    EXPECT_THROW(cursor->SetDistanceRatio(std::nanf("")), ArgumentException);
}

TEST_F(CurveCursorTest, FollowersKeepTheObjectAtAndAlongTheCursorEveryFrame) {
    auto* translate = curveEntity->AddComponent<CurveTranslateByCursor>();
    auto* rotate = curveEntity->AddComponent<CurveRotateByCursor>();
    translate->SetCursor(cursor);
    translate->SetObjectToManipulate(&mover->GetTransform());
    rotate->SetCursor(cursor);
    rotate->SetObjectToManipulate(&mover->GetTransform());

    cursor->SetDistanceRatio(0.25f);
    Frames(1);
    EXPECT_EQ(mover->GetTransform().Position(), Vector3(2, 0, 0));
    EXPECT_LT(Vector3::Distance(mover->GetTransform().Forward(), Vector3(1, 0, 0)), 1e-5f);

    cursor->SetDistanceRatio(0.75f);
    Frames(1);
    // Distance 6 lies 2 into the second section, hence (4, 0, 2), facing along z.
    EXPECT_LT(Vector3::Distance(mover->GetTransform().Position(), Vector3(4, 0, 2)), 1e-5f);
    EXPECT_LT(Vector3::Distance(mover->GetTransform().Forward(), Vector3(0, 0, 1)), 1e-5f);

    // A missing target is skipped; the followers then leave the object where it is.
    rotate->SetOffsetAngle({0, 90, 0});
    Frames(1);
    EXPECT_LT(Vector3::Distance(mover->GetTransform().Forward(), Vector3(1, 0, 0)), 1e-5f);
    // The followers were given this pointer and must notice that the cursor is gone. Moving the
    // object by hand afterwards shows whether either of them still writes to it.
    Engine::Destroy(cursor);
    Frames(1);
    mover->GetTransform().SetPosition({9, 9, 9});
    Frames(1);
    EXPECT_EQ(mover->GetTransform().Position(), Vector3(9, 9, 9));
}

TEST_F(CurveCursorTest, LocalSpaceMathStillPlacesInWorld) {
    curveEntity->GetTransform().SetPosition({0, 5, 0});
    curveEntity->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    cursor->Math()->SetUseLocal(true);
    cursor->SetDistanceRatio(0.25f);
    // The maths now yields curve-local values and the cursor converts them: the local point (2, 0,
    // 0) turned 90 degrees about y is (0, 0, -2), and the entity's height adds 5. The tangent is
    // turned but not moved.
    EXPECT_LT(Vector3::Distance(cursor->PositionWorld(), Vector3(0, 5, -2)), 1e-5f);
    EXPECT_LT(Vector3::Distance(cursor->TangentWorld(), Vector3(0, 0, -1)), 1e-5f);
}

}  // namespace
}  // namespace Korvan::Curves
