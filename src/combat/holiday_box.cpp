/*
 * Assembles a gift-box template whose collider takes its side from the drawing component, and
 * paints the wrapped box from flat shapes laid back to front.
 */
#include "combat/holiday_box.h"

#include "combat/world_draw.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sorting_layers.h"

namespace fw {

std::unique_ptr<engine::GameObject> HolidayBox::MakeTemplate() {
    auto root = engine::GameObject::CreateTemplate("HolidayBox");
    auto* box = root->AddComponent<HolidayBox>();
    box->sortingLayer = engine::SortingLayers::kUpper;
    root->AddComponent<engine::Rigidbody2D>(engine::Rigidbody2DDef{.mass = 1.0f, .angularDamping = 0.2f});
    // Reads the side from the component added above, so body and picture agree at 2.2 by 2.2.
    // Render follows a later change of size; this def does not.
    root->AddComponent<engine::BoxCollider2D>(
        engine::BoxCollider2DDef{.size = {box->size, box->size}, .restitution = 0.3f});
    return root;
}

void HolidayBox::Render(engine::Renderer& renderer) {
    WorldDraw draw(renderer, transform);
    const float h = size * 0.5f;
    // Goes first and is 0.16 larger, so a dark rim 0.08 wide stays visible around the paper.
    draw.Box({0.0f, 0.0f}, {size + 0.16f, size + 0.16f}, paperColor.Scaled(0.55f));
    draw.Box({0.0f, 0.0f}, {size, size}, paperColor);
    draw.Box({0.0f, 0.0f}, {size * 0.22f, size}, ribbonColor);
    draw.Box({0.0f, 0.0f}, {size, size * 0.22f}, ribbonColor);
    // The bow on top.
    draw.Disc({-0.32f * size, h + 0.18f * size}, 0.2f * size, ribbonColor);
    draw.Disc({0.32f * size, h + 0.18f * size}, 0.2f * size, ribbonColor);
    draw.Disc({0.0f, h + 0.08f * size}, 0.12f * size, ribbonColor.Scaled(0.85f));
}

}  // namespace fw
