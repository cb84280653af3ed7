// The skeleton transformer's window: an army on the left, the transformer's
// seven slots on the right; stacks are moved, swapped and merged between
// them, the transform button turns every transformable stack on the right
// into its target creature, and cancel puts everything back into the army.
#pragma once

#include "game/popups/adv_popup.h"
#include "game/resources/sound_manager.h"
#include "game/state/army_group.h"
#include "game/ui/icon_widget.h"

#include <array>
#include <cstdint>
#include <vector>

class button;
class textWidget;

// Item ids of the window.
enum : int {
  kTransformerBackground = 100,
  kTransformerFirstSlot = 101,  // count, portrait, highlight per slot; army 101-121, transformer 122-142
  kTransformerAllCreatures = 143,
  kTransformerTransform = 144,
  kTransformerCancel = 145,
  kTransformerStatus = 146,
};

// What each creature type 0-121 becomes in the transformer; 0 for none.
extern const int32_t gSkeletonTransformTable[122];
// The creature has a table entry that is not itself.
bool IsTransformable(int creature);
// Every stack of the source goes into the target: its own slot number when
// that is free, else the target's slot of the same creature, else its first
// empty slot. A stack that finds no place stays in the source.
void MoveAllCreatures(armyGroup& source, armyGroup& target);

// A portrait or highlight of one side's slot; a press goes to its window.
class type_transformer_slot : public iconWidget {
 public:
  type_transformer_slot(int x, int y, int width, int height, int side, int slot, int itemId, const char* spriteName);
  ~type_transformer_slot() override;
  bool OnClick(bool pressed, bool rightButton) override;

  int32_t side = 0;  // 0 army, 1 transformer
  int32_t slot = 0;
};

class type_skeleton_window : public CAdvPopup {
 public:
  explicit type_skeleton_window(armyGroup& army);
  ~type_skeleton_window() override;

  int HandleMessage(uiEvent* event) override;
  // Closed by the network layer: the transformer's stacks go back as with
  // cancel.
  int CloseForNetwork(uiEvent* event) override;
  widget* StatusBarWidget() override;

  void UpdateSlot(int side, int slot);
  void OnSlotClick(int side, int slot, bool rightButton);
  void UpdateButtons();
  // Turns every transformable stack on the right into its target.
  void Transform();

  int32_t selectedSide = -1;
  int32_t selectedSlot = -1;
  armyGroup transformerArmy;
  std::array<armyGroup*, 2> armies{};
  std::array<iconWidget*, 14> portraits{};
  std::array<iconWidget*, 14> highlights{};
  std::array<textWidget*, 14> counts{};

 private:
  int OnButton(uiEvent* event, int helpPair);
  textWidget* status_ = nullptr;
  button* transformButton_ = nullptr;
  button* allButton_ = nullptr;
  std::vector<SampleHandle> samples_;
};

// Runs the window over the army and destroys it.
void RunSkeletonTransformer(armyGroup& army);
