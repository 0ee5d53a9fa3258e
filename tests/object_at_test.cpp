// What the window finds under the mouse pointer, and how it names it.
#include <gtest/gtest.h>

#include "app/window/object_at.h"
#include "model/model.h"

namespace {

using model::Table;
using namespace model;
using window::ObjectRef;
using window::describeObject;
using window::objectAt;

void setBox(int n, float kind, float x1, float y1, float x2, float y2) {
    put(level.boxes.kind, n, kind);
    put(level.boxes.x1, n, x1);
    put(level.boxes.y1, n, y1);
    put(level.boxes.x2, n, x2);
    put(level.boxes.y2, n, y2);
}

void setPoint(int n, float kind, float x, float y, float radius = 0) {
    put(level.points.kind, n, kind);
    put(level.points.x, n, x);
    put(level.points.y, n, y);
    put(level.points.radius, n, radius);
}

class ObjectAt : public ::testing::Test {
protected:
    void SetUp() override {
        resetModel();
        setBox(1, 1, 100, 100, 200, 150);
        setBox(2, 2, 250, 200, 150, 120);  // corners in any order, over box 1
        setBox(3, 7, 300, 300, 350, 350);  // a kind nothing draws
        level.boxCount = 3;
        setPoint(1, 1, 120, 110);
        setPoint(2, 4, 400, 300, 10);
        setPoint(3, 4, 500, 300, -5);  // cannot be drawn
        level.pointCount = 3;
    }
    void TearDown() override { resetModel(); }
};

TEST_F(ObjectAt, TheLastDrawnShapeUnderThePointerIsFound) {
    struct Case {
        int x, y;
        std::optional<ObjectRef> found;
    };
    const std::optional<ObjectRef> none;
    for (const Case& c : {
             Case{120, 110, ObjectRef{Table::points, 1}},  // points are drawn over the boxes
             Case{123, 113, ObjectRef{Table::points, 1}},  // radius 3 and a margin of 3
             Case{126, 110, ObjectRef{Table::points, 1}},
             Case{127, 110, ObjectRef{Table::boxes, 1}},  // inside the box
             Case{100, 100, ObjectRef{Table::boxes, 1}},  // its corner
             Case{99, 100, none},
             Case{160, 130, ObjectRef{Table::boxes, 2}},  // box 2 is drawn after box 1
             Case{250, 200, ObjectRef{Table::boxes, 2}},
             Case{320, 320, none},
             Case{413, 300, ObjectRef{Table::points, 2}},  // the flat ellipse: 10 and 1.8, and 3 around
             Case{414, 300, none},
             Case{400, 304, ObjectRef{Table::points, 2}},
             Case{400, 305, none},
             Case{500, 300, none},
         }) {
        auto found = objectAt(c.x, c.y);
        EXPECT_EQ(found.has_value(), c.found.has_value()) << c.x << "," << c.y;
        if (found && c.found) {
            EXPECT_EQ(found->table, c.found->table) << c.x << "," << c.y;
            EXPECT_EQ(found->number, c.found->number) << c.x << "," << c.y;
        }
    }
    // Objects past the counts are not there.
    level.pointCount = 0;
    EXPECT_EQ(objectAt(120, 110)->table, Table::boxes);
}

TEST_F(ObjectAt, DescriptionsNameTheValuesOfTheKind) {
    setBox(4, 3, 100, 200, 140, 210.5f);
    put(level.boxes.time, 4, 3);
    put(level.boxes.auxX, 4, 300);
    put(level.boxes.auxY, 4, 250);
    put(level.boxes.speed, 4, 100);
    setBox(101, 5, 1, 2, 3, 4);
    put(level.boxes.time, 101, 400);
    put(level.boxes.auxX, 101, 5);
    put(level.boxes.auxY, 101, 6);
    put(level.points.jForce, 2, 20);
    EXPECT_EQ(describeObject({Table::boxes, 4}), "box 4: kind 3, 100,200 to 140,210.5, time 3, MX 300 MY 250, speed 100");
    EXPECT_EQ(describeObject({Table::boxes, 1}), "box 1: kind 1, 100,100 to 200,150, time 0");
    // Only the first hundred boxes carry a tag.
    EXPECT_EQ(describeObject({Table::boxes, 101}), "box 101: kind 5, 1,2 to 3,4, time 400, TX 5 TY 6");
    EXPECT_EQ(describeObject({Table::points, 1}), "point 1: kind 1, 120,110");
    EXPECT_EQ(describeObject({Table::points, 2}), "point 2: kind 4, 400,300, radius 10, jForce 20");
}

}  // namespace
