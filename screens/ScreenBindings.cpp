/*
 * Maps the component names a layout may use to the two steps that put such a component on a node
 * and fill its fields. One template makes both steps from the component's class, and the table
 * they stand in is made once and shared by all callers. Adding has to come before filling on the
 * same node, since filling fetches the component that adding put there.
 */
#include "interfaces/HeroScreen.h"
#include "interfaces/SquadInfoView.h"
#include "screens/LayoutReader.h"
#include "ui/DynamicMenu.h"
#include "ui/UIContainer.h"
#include "ui/UICreaturePreview.h"
#include "ui/UIDetailsDialog.h"
#include "ui/UILabelsBar.h"
#include "ui/UILayer.h"
#include "ui/UIMessageDialog.h"
#include "ui/UIParamFieldsBar.h"
#include "ui/UIPointerLabel.h"
#include "ui/UIProxyLayer.h"
#include "ui/UIReportDialog.h"
#include "ui/UIResourcesBar.h"
#include "ui/UISlider.h"
#include "ui/UITimeBar.h"

namespace screens {

namespace {

// A component a layout's "node" names: added to the node, then filled by the fields it lists, if any.
template <class C> LayoutComponent Component()
{
    // Neither step captures anything: the class is fixed by the template argument, so an entry can
    // be kept and used for any number of nodes.
    return {[](platform::Node* n) { n->AddComponent<C>(); },
            [](LayoutReader& r, const platform::json::Value& j, platform::Node* n) {
                r.Fill(j, *n->GetComponent<C>(), r.links().PathOf(n));
            }};
}

} // namespace

const std::map<std::string, LayoutComponent, std::less<>>& LayoutComponents()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The transparent std::less<> lets a string_view be looked up without making a
    // std::string.
    static const std::map<std::string, LayoutComponent, std::less<>> all = {
        {"UIContainer", Component<ui::UIContainer>()},
        {"SquadInfoView", Component<interfaces::SquadInfoView>()},
        {"HeroInfoDialog", Component<interfaces::HeroInfoDialog>()},
        {"HeroInfoBar", Component<interfaces::HeroInfoBar>()},
        {"HeroStatsBar", Component<interfaces::HeroStatsBar>()},
        {"UISlider", Component<ui::UISlider>()},
        {"UIPointerLabel", Component<ui::UIPointerLabel>()},
        {"UILabelsBar", Component<ui::UILabelsBar>()},
        {"UIParamFieldsBar", Component<ui::UIParamFieldsBar>()},
        {"UIMessageDialog", Component<ui::UIMessageDialog>()},
        {"UIReportDialog", Component<ui::UIReportDialog>()},
        {"UIDetailsDialog", Component<ui::UIDetailsDialog>()},
        {"UIResourcesBar", Component<ui::UIResourcesBar>()},
        {"UILayer", Component<ui::UILayer>()},
        {"UIProxyLayer", Component<ui::UIProxyLayer>()},
        {"UICreaturePreview", Component<ui::UICreaturePreview>()},
        {"DynamicMenu", Component<ui::DynamicMenu>()},
        {"UITimeBar", Component<ui::UITimeBar>()},
    };
    return all;
}

} // namespace screens
