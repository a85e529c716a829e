// The description parser: a snippet per result code, non-fatal errors, hit boxes from canvas
// values, nanny and contextual flags, data sources, renderer tree traversals and hotspots.
#include "ui_fakes.h"

namespace {

using namespace UiSystem;
using ui_test::Joined;
using ui_test::Log;
using ui_test::TestRenderer;
using ui_test::UiFixture;

using ParserTest = UiFixture;

// The smallest gadget section that parses, for tests whose subject is another part of the
// description.
const char kOneGadget[] = R"(<gadgets><gadget id="g" type="group"/></gadgets>)";

// Every row is a complete description with one mistake, so the code returned can come from that
// mistake alone. The code 0x80000201 is shared by all elements that are present but empty, while a
// missing <gadgets> has a code of its own.
TEST_F(ParserTest, EachFatalErrorHasItsCode) {
    const std::string g = kOneGadget;
    const struct {
        const char* name;
        // An empty string does not mean an empty document: it marks the row that has to call Parse
        // without a renderer factory.
        std::string xml;
        uint32_t code;
    } rows[] = {
        {"no uisystem", "<other/>", 0x80000204},
        {"empty uisystem", "<uisystem></uisystem>", 0x80000201},
        {"empty global", "<uisystem><global></global>" + g + "</uisystem>", 0x80000201},
        {"empty sockets", "<uisystem><sockets></sockets>" + g + "</uisystem>", 0x80000201},
        {"no gadgets", "<uisystem><sockets><socket id='a' type='int'/></sockets></uisystem>",
         0x80000205},
        {"empty gadgets", "<uisystem><gadgets></gadgets></uisystem>", 0x80000201},
        {"socket without type", "<uisystem><sockets><socket id='a'/></sockets>" + g + "</uisystem>",
         0x80000207},
        {"gadget without id", "<uisystem><gadgets><gadget type='group'/></gadgets></uisystem>",
         0x80000207},
        {"unknown type", "<uisystem><gadgets><gadget id='a' type='nope'/></gadgets></uisystem>",
         0x80000206},
        {"duplicate id",
         "<uisystem><gadgets><gadget id='a' type='group'/><gadget id='a' type='view'/>"
         "</gadgets></uisystem>",
         0x80000209},
        {"child under a button",
         "<uisystem><gadgets><gadget id='a' type='button'><gadget id='b' type='button'/>"
         "</gadget></gadgets></uisystem>",
         0x80000212},
        {"unknown data source",
         "<uisystem><gadgets><gadget id='a' type='data' datasource='dsNone'/></gadgets>"
         "</uisystem>",
         0x8000020B},
        {"resource under a group",
         "<uisystem><gadgets><gadget id='a' type='group'><resource id='r' type='texture' "
         "path='p'/></gadget></gadgets></uisystem>",
         0x80000211},
        {"renderers without a factory", "", 0x80000221},
        {"empty renderers", "<uisystem>" + g + "<renderers></renderers></uisystem>", 0x80000201},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A failed parse may leave gadgets behind, and the rows reuse the ids "a" and "g", so each
        // row starts from a fresh manager.
        ui.Shutdown();
        ui.Initialise(pool, &resources, kControlModelFocus);
        int result;
        // The fixture's Parse is bypassed because this row needs a null factory. A description
        // without <renderers> would not do, as the factory is missed only when there are renderers
        // to create.
        if (row.xml.empty()) {
            std::string xml = "<uisystem>" + g +
                              "<renderers><renderer id='r' type='test' gadgetid='g'><init/>"
                              "</renderer></renderers></uisystem>";
            std::vector<char> buffer(xml.begin(), xml.end());
            result = ui.Parse(buffer.data(), unsigned(buffer.size()), nullptr, nullptr);
        } else {
            result = Parse(row.xml);
        }
        // Parse returns an int, and the codes have their top bit set, so they would be negative;
        // both sides are compared as unsigned.
        EXPECT_EQ(uint32_t(result), row.code);
    }
    // No buffer at all and a text cut off in the middle of an element are told apart by their
    // codes.
    EXPECT_EQ(uint32_t(ui.Parse(nullptr, 0, &renderers, nullptr)), 0x80000202u);
    char bad[] = "<uisystem><gadgets>";
    EXPECT_EQ(uint32_t(ui.Parse(bad, sizeof bad - 1, &renderers, nullptr)), 0x80000203u);
    // A button cannot take children. As the parent passed to Parse it gives 0x80000102, whereas a
    // child written under a button inside the description gives 0x80000212.
    GadgetBase* button = ui.GetFactory().CreateGadget("b", "button");
    char fine[] = "<uisystem><gadgets><gadget id='a' type='group'/></gadgets></uisystem>";
    EXPECT_EQ(uint32_t(ui.Parse(fine, sizeof fine - 1, &renderers, button)), 0x80000102u);
    // The button came straight from the factory and belongs to no parsed tree, so it is given back
    // by hand, under the type name it was made with.
    ui.GetFactory().DropGadget(button, "button");
}

// The first three renderers are left out: one names an unknown gadget, one has an unknown type and
// one has no id. "empty" and "kept" become the two roots, with "child" below "kept", and Parse
// still returns 0.
TEST_F(ParserTest, RendererErrorsLeaveOutTheElementAndKeepTheRest) {
    ASSERT_EQ(Parse(R"(<uisystem><gadgets><gadget id="g" type="group"/></gadgets><renderers>
        <renderer id="ghost" type="test" gadgetid="nobody"><init/></renderer>
        <renderer id="weird" type="unknown" gadgetid="g"><init/></renderer>
        <renderer type="test" gadgetid="g"><init/></renderer>
        <renderer id="empty" type="test" gadgetid="g"/>
        <renderer id="kept" type="test" gadgetid="g"><init/>
          <renderer id="child" type="box" gadgetid="g"><bounds x="1"/></renderer></renderer>
      </renderers></uisystem>)"),
              0);
    ASSERT_EQ(ui.GetParser().GetRendererRoots().Size(), 2u);
    // The post calls come parent first, so "kept" is told before its child exists in the log.
    EXPECT_EQ(Joined(), "post empty post kept post child");
    // The second argument picks among the renderers of one gadget, in the order of creation: 0 is
    // "empty", 1 is "kept" and 2 is "child".
    auto* empty = R("g", 0);
    EXPECT_STREQ(empty->GetId(), "empty");
    ASSERT_NE(empty->GetChildNodes(), nullptr) << "always points at the node's children";
    EXPECT_EQ(empty->GetChildNodes()->Size(), 0u);
    EXPECT_EQ(R("g", 1)->GetChildNodes()->Size(), 1u);
    // The count is one although "kept" holds both an <init/> and a nested <renderer>.
    EXPECT_EQ(R("g", 1)->parses, 1);
    // Bounds need both x and y; with x alone the renderer is kept but gets no hit box.
    EXPECT_EQ(R("g", 2)->GetBounds(), nullptr) << "bounds without y";
}

// The sections are expected in a fixed order. The <other/> element stands where <renderers> would
// be read, so everything from there on is passed over without an error: no renderer is made, and
// the late socket never reaches the data bag.
TEST_F(ParserTest, RenderersAreReadOnlyRightAfterTheGadgets) {
    ASSERT_EQ(Parse(R"(<uisystem><gadgets><gadget id="g" type="group"/></gadgets><other/>
        <renderers><renderer id="r" type="test" gadgetid="g"><init/></renderer></renderers>
        <sockets><socket id="late" type="int"/></sockets></uisystem>)"),
              0);
    EXPECT_EQ(ui.GetParser().GetRendererRoots().Size(), 0u);
    EXPECT_EQ(ui.GetDataBag().Find("late"), nullptr);
}

// A hit box is kept as centre and size in units of a 480 x 272 canvas, whatever canvas the
// description declares. Values up to 1 are not scaled.
TEST_F(ParserTest, HitBoxesScaleCanvasValuesAndTakeTheirFlags) {
    const struct {
        // The declared size sets the scale for each axis. With a canvas 960 wide, x 120 becomes
        // 120 * 480 / 960 = 60. A viewport with only w='240' doubles x to 240 and leaves y at 20.
        // A null entry leaves out <global>, and the values then stay as written.
        const char* global;
        // In <bounds>, x and y are the centre. In <init> they are a corner, so 0 with a width of
        // 480 gives a centre of 240, unless cp='yes' says that they are the centre already. When
        // an element comes twice, the last one replaces the whole box, mode included.
        const char* element;
        // Sizes left out default to 50 x 30, and the default is scaled like a written value: under
        // the viewport of width 240 the 50 becomes 100.
        float x, y, w, h;
        // With both modes given, the result equals that of kHotspot alone, 0x0E. A width of 0
        // reduces the flags to 0x02 even though the mode asks for a hotspot.
        int flags;
    } rows[] = {
        {"<canvas w='480' h='272'/>", "<bounds x='60' y='248' w='120' h='30' mode='kHotspot'/>", 60,
         248, 120, 30, 0x0E},
        {"<canvas w='960' h='544'/>", "<bounds x='120' y='0.5' width='240' height='1'/>", 60, 0.5f,
         120, 1, 0x06},
        {"<viewport w='240'/>", "<bounds x='120' y='20' mode='kColdspot'/>", 240, 20, 100, 30,
         0x16},
        {"<canvas w='480' h='272'/>",
         "<init x='0' y='0' width='480' height='272' mode='kColdspot kHotspot'/>", 240, 136, 480,
         272, 0x0E},
        {"<canvas w='480' h='272'/>", "<init x='10' y='10' cp='yes' w='0' mode='kHotspot'/>", 10,
         10, 0, 30, 0x02},
        {nullptr, "<bounds x='60' y='248' w='120' h='30'/>", 60, 248, 120, 30, 0x06},
        {"<canvas w='480' h='272'/>",
         "<bounds x='60' y='248' w='120' h='30' mode='kHotspot'/><bounds x='0.5' y='0.25'/>", 0.5f,
         0.25f, 50, 30, 0x06},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.element);
        ui.Shutdown();
        ui.Initialise(pool, &resources, kControlModelFocus);
        std::string xml = "<uisystem>";
        // The section is added only when the row has one, because an empty <global> is an error of
        // its own.
        if (row.global) xml += std::string("<global>") + row.global + "</global>";
        xml += std::string(kOneGadget) + "<renderers><renderer id='r' type='test' gadgetid='g'>" +
               row.element + "</renderer></renderers></uisystem>";
        ASSERT_EQ(Parse(xml), 0);
        const RendererBounds* b = R("g")->GetBounds();
        ASSERT_NE(b, nullptr);
        EXPECT_FLOAT_EQ(b->x, row.x);
        EXPECT_FLOAT_EQ(b->y, row.y);
        EXPECT_FLOAT_EQ(b->width, row.w);
        EXPECT_FLOAT_EQ(b->height, row.h);
        EXPECT_EQ(b->flags, row.flags);
    }
}

// Covers three attributes of a gadget: nanny, which acts on the children, contextual, which acts
// on the gadget itself, and datasource, which is looked up by name while parsing.
TEST_F(ParserTest, NannyContextualAndDataSources) {
    struct Source : UiData::IDataSource {
        // Keeps the key of the last mode, so the test can see that the gadget passes the call on
        // to its source.
        void SetMode(HashedString m) override { mode = m.GetKey(); }
        int GetNumRows() override { return 3; }
        void* GetRowDataVoid(int) override { return this; }
        void* GetNullRowVoid() override { return nullptr; }
        uint32_t mode = 0;
    } source, later, second;
    // Sources have to be registered before the Parse that names them; an unknown name ends it with
    // an error.
    ui.GetParser().RegisterDataSource("dsCovers", &source);
    ui.GetParser().RegisterDataSource("dsCovers", &second);
    ASSERT_EQ(Parse(R"(<uisystem><gadgets>
        <gadget id="menu1" type="group" nanny="yes" contextual="no">
          <gadget id="item" type="group" contextual="No"><gadget id="leaf" type="button"/></gadget>
          <gadget id="covers" type="data" datasource="dsCovers"/>
        </gadget></gadgets></uisystem>)"),
              0);
    // The nanny flag marks the children: "menu1" itself is not nannied, but "item" is.
    EXPECT_FALSE(G("menu1")->IsNannied());
    EXPECT_FALSE(G("menu1")->IsContextual());
    EXPECT_TRUE(G("item")->IsNannied());
    // The attribute is compared with exact case: "No" is not "no", so the gadget stays contextual.
    EXPECT_TRUE(G("item")->IsContextual());
    EXPECT_FALSE(G("leaf")->IsNannied()) << "only the nanny's own children";
    EXPECT_EQ(G("leaf")->GetParent(), G("item"));
    auto* data = G("covers")->Find<IDataAbility>();
    EXPECT_EQ(data->GetSource(), &source) << "the first registration wins";
    EXPECT_EQ(data->GetNumRows(), 3);
    data->SetMode(HashedString("recent"));
    EXPECT_EQ(source.mode, HashedString("recent").GetKey());
    // "dsLate" is registered ahead of the Shutdown and is unknown to the next parse, so
    // registrations do not carry over and have to be repeated after every Initialise.
    ui.GetParser().RegisterDataSource("dsLate", &later);
    ui.Shutdown();
    ui.Initialise(pool, &resources, kControlModelFocus);
    EXPECT_EQ(uint32_t(Parse(R"(<uisystem><gadgets><gadget id="d" type="data"
        datasource="dsLate"/></gadgets></uisystem>)")),
              0x8000020Bu)
        << "a source registered after the parse is not there";
}

// A plug writes its value into the socket it names, converted to the type of that socket: the text
// "12" becomes the int 12 and "2.5" the float 2.5.
TEST_F(ParserTest, PlugsTakeTheirValuesAndCutLongTexts) {
    const std::string longText(300, 'y');
    ASSERT_EQ(Parse(R"(<uisystem><sockets><socket id="n" type="int"/><socket id="f" type="float"/>
        <socket id="t" type="string"/><socket id="t2" type="string"/></sockets><gadgets>
        <gadget id="g" type="group"><plug socket="n" value="12"/><plug socket="f" value="2.5"/>
        <plug socket="t" value=")" +
                    longText + R"("/><plug socket="unknown" value="1"/>
        <plug socket="t2"/>
        <plug socket="0123456789012345678901234567890123456789" value="1"/></gadget>
        </gadgets></uisystem>)"),
              0);
    DataBag& bag = ui.GetDataBag();
    EXPECT_EQ(SocketValue<int>(bag.Find("n")), 12);
    EXPECT_FLOAT_EQ(SocketValue<float>(bag.Find("f")), 2.5f);
    // 300 characters go in and 254 come out; the rest is cut without an error.
    EXPECT_EQ(std::string(SocketValue<String>(bag.Find("t")).Begin()), std::string(254, 'y'));
    // Of six plugs, four are kept. The one for an unknown socket and the one with a 40-character
    // name are left out, while "t2" counts although it has no value.
    EXPECT_EQ(G("g")->DataPlugs().Size(), 4u);
    EXPECT_NE(G("g")->FindDataPlug(HashedString("t2")), nullptr);
    EXPECT_EQ(G("g")->FindDataPlug(HashedString("unknown")), nullptr);
}

// All three boxes share the centre (240, 136). "ra" spans x 140 to 340 and y 86 to 186, its child
// "rb" x 215 to 265 and y 111 to 161, and "rc" covers the whole canvas as a coldspot.
class RendererTreeTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        ASSERT_EQ(Parse(R"(<uisystem><global><canvas w="480" h="272"/></global><gadgets>
          <gadget id="a" type="button"/><gadget id="b" type="button"/>
          <gadget id="c" type="button"/></gadgets><renderers>
          <renderer id="ra" type="test" gadgetid="a"><bounds x="240" y="136" w="200" h="100"
              mode="kHotspot"/>
            <renderer id="rb" type="test" gadgetid="b"><bounds x="240" y="136" w="50" h="50"
              mode="kHotspot"/></renderer></renderer>
          <renderer id="rc" type="test" gadgetid="c"><bounds x="240" y="136" w="480" h="272"
              mode="kColdspot"/></renderer>
        </renderers></uisystem>)"),
                  0);
        // Parsing has logged its own post entries; without this the exact comparisons below would
        // include them.
        Log().clear();
    }
    // Moves the pointer and runs the search alone, without HandleInput, so neither focus nor
    // selection changes between the rows.
    GadgetBase* Hit(float x, float y) {
        ui.GetPointer().SetPosition(x, y, 0);
        return ui.GetParser().FindGadgetByRendererHotspot(&ui.GetPointer(), nullptr);
    }
};

// A node comes before its children and the children before the next root. A renderer that returns
// false cuts off its own children only.
TEST_F(RendererTreeTest, TraversalIsPreOrderAndFalsePrunes) {
    ui.Update(nullptr);
    EXPECT_EQ(Joined(), "animations update ra update rb update rc");
    Log().clear();
    // "rb" is skipped, but "rc" is a root of its own and is still rendered.
    R("a")->renderResult = false;
    ui.Render();
    EXPECT_EQ(Joined(), "render ra render rc");
    TestRenderer* rb = R("b");
    EXPECT_EQ(
        ui.GetParser().TraverseRenderers(UiParser::kTaskFindNode, nullptr, nullptr, rb)->renderer,
        rb);
    // Never part of the tree, so the search visits every node and ends with null.
    TestRenderer stranger;
    EXPECT_EQ(
        ui.GetParser().TraverseRenderers(UiParser::kTaskFindNode, nullptr, nullptr, &stranger),
        nullptr);
    struct Ctx : IGadgetRendererContext {
    } ctx;
    R("a")->context = &ctx;
    ui.Update(nullptr);
    // renderResult of "ra" is still false here, yet "rb" is reached: that result stops only the
    // render walk.
    EXPECT_EQ(R("b")->seenContext, &ctx) << "children get the parent's context";
}

// The walk goes through the roots in order and prefers a child to its parent. At (240, 136) "ra"
// or "rb" answers before the coldspot of "rc" is reached. At (20, 20) only "rc" is hit, and a
// coldspot ends the search without a gadget. The point (265, 161) is the exact corner of "rb", 240
// + 25 and 136 + 25.
TEST_F(RendererTreeTest, HotspotsAndColdspotsDecideInOrder) {
    const struct {
        const char* name;
        bool aVisible, bVisible, cVisible;
        float x, y;
        const char* expected;
    } rows[] = {
        {"deepest hotspot wins", true, true, true, 240, 136, "b"},
        {"edge counts as inside", true, true, false, 265, 161, "b"},
        {"hidden child: the parent", true, false, true, 240, 136, "a"},
        {"outside the first root: the coldspot blocks", true, true, true, 20, 20, nullptr},
        {"hidden parent hides its children", false, true, false, 240, 136, nullptr},
        {"nothing visible", false, false, false, 240, 136, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::pair<const char*, bool> states[] = {
            {"a", row.aVisible}, {"b", row.bVisible}, {"c", row.cVisible}};
        // The tree is shared by all rows, so each row sets or clears the flag of all three
        // gadgets.
        for (const auto& s : states) {
            if (s.second)
                *G(s.first)->GetState() |= kStateVisible;
            else
                *G(s.first)->GetState() &= ~kStateVisible;
        }
        GadgetBase* hit = Hit(row.x, row.y);
        EXPECT_EQ(hit, row.expected ? G(row.expected) : nullptr);
    }
    // A coldspot out of the current context blocks nothing.
    G("c")->SetInCurrentUiContext(false);
    *G("a")->GetState() &= ~kStateVisible;
    EXPECT_EQ(Hit(20, 20), nullptr);
}

}  // namespace

namespace {

// Fills the gadget table with 300 entries beside the group, enough for a lookup that works only
// for a few entries to fail.
TEST_F(ParserTest, ManyGadgetsAreAllFoundByIdAndType) {
    std::string xml = "<uisystem><gadgets><gadget id='g' type='group'>";
    // Even numbers are "deco" and odd ones "button", so a type taken from a neighbouring entry
    // would be noticed.
    for (int i = 0; i < 300; ++i)
        xml +=
            "<gadget id='b" + std::to_string(i) + "' type='" + (i % 2 ? "button" : "deco") + "'/>";
    ASSERT_EQ(Parse(xml + "</gadget></gadgets></uisystem>"), 0);
    const UiParser::GadgetTable& table = ui.GetParser().GetGadgetTable();
    for (int i = 0; i < 300; ++i) {
        const std::string id = "b" + std::to_string(i);
        GadgetBase* gadget = G(id.c_str());
        ASSERT_NE(gadget, nullptr) << id;
        EXPECT_TRUE(gadget->HasId(id.c_str()));
        EXPECT_STREQ(table.FindGadgetType(gadget), i % 2 ? "button" : "deco");
    }
    // One past the last id. A null id is also allowed and finds nothing.
    EXPECT_EQ(G("b300"), nullptr);
    EXPECT_EQ(G(nullptr), nullptr);
    // The root is made by the manager and not by the description, so the table has no type for it.
    EXPECT_EQ(table.FindGadgetType(ui.GetRoot()), nullptr);
}

}  // namespace
