# cmake -DIN=<generated.cpp> -DOUT=<final.cpp> -P finish.cmake
#
# The post-step after tolua++5.1 (see hook.lua). It does four things the
# generator does not do by itself, and refuses to write a unit where one of
# them could not be done:
#  1. A Lua function parameter (type LUA_FUNCTION) is a handler id: the
#     generator converts value-type parameters through a pointer cast,
#     "*((LUA_FUNCTION*) toluafix_ref_function(...))", which would read the
#     id as an address. The cast becomes a plain one.
#  2. A tracked push (bindings_push_tracked) also takes the typed object
#     pointer, not only the generator's (void*), so the compiler finds its
#     CCObject base (the id and the Lua-id slot) whatever the class layout.
#  3. A factory's result (create, clone, createCloneInstance, createPage,
#     all without arguments, and createWidgetByName) goes through
#     bindings_created, which keeps a
#     widget's creation reference until the end of the frame and passes
#     anything else through (LuaCocos2dSupport.h).
#  4. Every result handed to Lua's collector (a pushusertype followed by
#     tolua_register_gc: value results and tolua_owned pointers) needs a
#     collector that deletes it as the type it was made with. A type with a
#     class table gets one through tolua_cclass; a type name without one
#     would fall back to the runtime's default, which calls free() on an
#     object made with new. Those types get a collector here, registered
#     right after the type names.

file(READ "${IN}" code)
# CMake lists split on ';': keep the code one string while working on it.
string(REPLACE ";" "@SEMI@" code "${code}")

# 1. handler ids
string(REPLACE "*((LUA_FUNCTION*)  toluafix_ref_function(" "((LUA_FUNCTION)  toluafix_ref_function(" code "${code}")
string(FIND "${code}" "(LUA_FUNCTION*)" left)
if(NOT left EQUAL -1)
  message(FATAL_ERROR "finish.cmake: a LUA_FUNCTION conversion kept its pointer cast in ${IN}; "
                      "the generator's output changed, adapt step 1")
endif()

# 2. tracked pushes
string(REGEX REPLACE "bindings_push_tracked\\(tolua_S,\\(void\\*\\)([^,\n]+),"
       "bindings_push_tracked(tolua_S,\\1,(void*)\\1," code "${code}")
string(FIND "${code}" "bindings_push_tracked(tolua_S,(" left)
if(NOT left EQUAL -1)
  message(FATAL_ERROR "finish.cmake: a tracked push kept a cast in ${IN}; adapt step 2")
endif()

# 3. factory results
string(REGEX REPLACE "\\(([A-Za-z_]+)\\*\\)  ([A-Za-z_]+::create|self->clone|self->createCloneInstance|self->createPage)\\(\\)@SEMI@"
       "(\\1*)  bindings_created(\\2())@SEMI@" code "${code}")
string(REGEX REPLACE "\\(([A-Za-z_]+)\\*\\)  createWidgetByName\\(([A-Za-z_]+)\\)@SEMI@"
       "(\\1*)  bindings_created(createWidgetByName(\\2))@SEMI@" code "${code}")
string(FIND "${code}" "bindings_created(UIWidget::create())" left)
if(left EQUAL -1 AND code MATCHES "UIWidget::create\\(\\)")
  message(FATAL_ERROR "finish.cmake: UIWidget::create() did not go through bindings_created in ${IN}; "
                      "the generator's output changed, adapt step 3")
endif()
if(code MATCHES "createWidgetByName\\([A-Za-z_]+\\)@SEMI@" AND NOT code MATCHES "bindings_created\\(createWidgetByName\\(")
  message(FATAL_ERROR "finish.cmake: createWidgetByName did not go through bindings_created in ${IN}; "
                      "the generator's output changed, adapt step 3")
endif()

# 4. collectors of collected types without a class-table collector
string(REGEX MATCHALL "tolua_pushusertype\\(tolua_S,[^,\n]+,\"[^\"\n]+\"\\)@SEMI@[ \t\r\n]+tolua_register_gc"
       owned "${code}")
set(collected_types "")
foreach(match IN LISTS owned)
  string(REGEX REPLACE "^.*,\"([^\"\n]+)\"\\)@SEMI@.*$" "\\1" type "${match}")
  list(APPEND collected_types "${type}")
endforeach()
list(REMOVE_DUPLICATES collected_types)

# Types that a tolua_cclass call gives a collector.
string(REGEX MATCHALL "tolua_cclass\\(tolua_S,\"[^\"\n]*\",\"[^\"\n]+\",\"[^\"\n]*\",tolua_collect_[A-Za-z0-9_]+\\)"
       wired "${code}")
set(wired_types "")
foreach(call IN LISTS wired)
  string(REGEX REPLACE "^tolua_cclass\\(tolua_S,\"[^\"\n]*\",\"([^\"\n]+)\",.*$" "\\1" type "${call}")
  list(APPEND wired_types "${type}")
endforeach()

# Collector functions the generator wrote (for value results), by type.
string(REGEX MATCHALL "static int tolua_collect_[A-Za-z0-9_]+ \\(lua_State\\* tolua_S\\)\n{\n [^\n]+\\* self = "
       written "${code}")
set(written_types "")
set(written_names "")
foreach(def IN LISTS written)
  string(REGEX REPLACE "^static int (tolua_collect_[A-Za-z0-9_]+) .*$" "\\1" name "${def}")
  string(REGEX REPLACE "^.*\n{\n ([^\n]+)\\* self = $" "\\1" type "${def}")
  list(APPEND written_types "${type}")
  list(APPEND written_names "${name}")
endforeach()

set(definitions "")
set(registrations "")
set(index 0)
foreach(type IN LISTS collected_types)
  list(FIND wired_types "${type}" at)
  if(NOT at EQUAL -1)
    continue()
  endif()
  list(FIND written_types "${type}" at)
  if(at EQUAL -1)
    set(name "bindings_collect_${index}")
    math(EXPR index "${index} + 1")
    string(APPEND definitions
           "/* collector of \"${type}\", a collected type without a class table */\n"
           "static int ${name} (lua_State* tolua_S)\n{\n"
           " ${type}* self = (${type}*) tolua_tousertype(tolua_S,1,0)@SEMI@\n"
           " Mtolua_delete(self)@SEMI@\n return 0@SEMI@\n}\n\n")
  else()
    list(GET written_names ${at} name)
  endif()
  string(APPEND registrations " bindings_set_collector(tolua_S,\"${type}\",${name})@SEMI@\n")
endforeach()

set(types_marker "/* function to register type */")
string(FIND "${code}" "${types_marker}" at)
set(open_marker " tolua_reg_types(tolua_S)@SEMI@\n")
string(FIND "${code}" "${open_marker}" open_at)
if(at EQUAL -1 OR open_at EQUAL -1)
  message(FATAL_ERROR "finish.cmake: the type registration of ${IN} was not found; adapt step 4")
endif()
string(REPLACE "${open_marker}" "${open_marker}${registrations}" code "${code}")
string(REPLACE "${types_marker}" "${definitions}${types_marker}" code "${code}")

string(REPLACE "@SEMI@" ";" code "${code}")
file(WRITE "${OUT}.tmp" "${code}")
file(RENAME "${OUT}.tmp" "${OUT}")
